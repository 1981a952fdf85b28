#pragma once

// The saver window's module.
#include "saver/frmScreensaver.h"
