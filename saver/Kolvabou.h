#pragma once

// The settings dialog's module.
#include "saver/frmAbout.h"
