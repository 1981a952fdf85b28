#pragma once

// The password prompt's module.
#include "saver/frmPassword.h"
