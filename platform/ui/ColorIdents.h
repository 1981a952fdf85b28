#pragma once

#include "platform/classes/IdentMap.h"

// The colour constants by name, for colour properties in form files.
const TIdentMap& ColorIdents();
