#pragma once

// The change-password dialog's module.
#include "saver/frmChangePassword.h"
