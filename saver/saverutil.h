#pragma once

// The settings and password-store routines the forms call. This header also
// brings in the settings access, the stored password form and the master
// password, each kept in a file of its own.

#include <string>
#include <string_view>

#include "saver/MasterPassword.h"
#include "saver/PasswordStore.h"
#include "saver/SecretText.h"
#include "saver/Settings.h"

// True when the bitmap file has at most 8 bits per pixel. Raises Exception
// "IsBitmap8Bits: Invalid bitmap format" without a "BM" mark at offset 0 or
// 12 (or when the file is too short for the headers), and the stream's
// EFOpenError when it cannot be opened or is not a regular file (a symbolic
// link, a FIFO or a device is refused at once).
bool IsBitmap8Bits(const std::string& fileName);

bool EndsWithStr(std::string_view text, std::string_view suffix);
std::string AppendIfMissing(std::string_view text, std::string_view suffix);
std::string ChooseStr(bool flag, std::string_view a, std::string_view b);
