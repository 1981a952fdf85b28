#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The master-password file, a text file despite its extension.
inline constexpr std::string_view MasterPasswordFileName = "kolvane.dll";
// Only this much of the master-password file is read: a longer first line
// gives no master password.
inline constexpr std::size_t MaxMasterLineLength = 4096;
// The built-in key of the master-password scramble; the optional setting
// "ScrambleKey" replaces it.
inline constexpr std::string_view DefaultScrambleKey = "Kv7#pL2@wQ9!zR4$mT6%nY8^bH3&jF5*cX1(dG0)";

// A master-password file larger than this is refused.
inline constexpr std::size_t MaxMasterFileSize = 64 * 1024;

// The full path of the master-password file in the system directory.
std::string PasswordFilePath();
// The unscrambled first line of the master-password file; empty when the file
// is missing, cannot be read safely (see TSmallFile::ReadPrivate; one line
// on standard error says why) or its first line is too long.
std::string ReadMasterPassword();
// True when Typed is the master password. An empty master password never
// matches; the two are compared as fixed-length digests in constant time,
// and neither is copied.
bool MasterPasswordMatches(std::string_view master, std::string_view typed);
// The scramble key in force: the "ScrambleKey" setting, else the built-in one.
std::string ScrambleKey();
// Turns a scrambled line into the password it hides, in place.
void Unscramble(std::string& s);
void Unscramble(std::string& s, std::string_view key);
std::uint8_t UnscrambleChar(char c, char k);
// The inverse of Unscramble: a line whose filler characters are random and
// which holds no CR, LF or NUL. Raises Exception when a character of the
// password cannot be hidden under the key.
std::string Scramble(std::string_view password, std::string_view key);
