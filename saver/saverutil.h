#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The settings file and its section, as the forms use them.
inline constexpr std::string_view SettingsFileName = "kolvane.txt";
inline constexpr std::string_view SettingsSection = "ScreenSaver.Kolvane";
// The master-password file, a text file despite its extension.
inline constexpr std::string_view MasterPasswordFileName = "kolvane.dll";
// Only this much of the master-password file is read: a longer first line
// gives no master password.
inline constexpr std::size_t MaxMasterLineLength = 4096;
// The built-in key of the master-password scramble; the optional setting
// "ScrambleKey" replaces it.
inline constexpr std::string_view DefaultScrambleKey = "Kv7#pL2@wQ9!zR4$mT6%nY8^bH3&jF5*cX1(dG0)";

// Settings access. Reads fall back to the default on any failure; writes
// raise EIniFileException "Unable to write to <file>".
std::string ReadSettingText(std::string_view key, std::string_view defaultValue);
void WriteSettingText(std::string_view key, std::string_view value);
bool ReadSettingBool(std::string_view key, bool defaultValue);
void WriteSettingBool(std::string_view key, bool value);

// The full path of the master-password file in the system directory.
std::string PasswordFilePath();
// The unscrambled first line of the master-password file; empty when the file
// is missing, unreadable or its first line too long.
std::string ReadMasterPassword();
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

// True when the bitmap file has at most 8 bits per pixel. Raises Exception
// "IsBitmap8Bits: Invalid bitmap format" without a "BM" mark at offset 0 or
// 12 (or when the file is too short for the headers), and the stream's
// EFOpenError when it cannot be opened.
bool IsBitmap8Bits(const std::string& fileName);

// The stored form of a password: empty for an empty one, else an Argon2id
// digest string that carries its salt and parameters.
std::string HashPassword(std::string_view password);
// True when both are empty, or when the typed text gives the stored digest.
// A malformed stored form, or one whose parameters exceed what this program
// writes, never matches. Its copy of the typed text is wiped afterwards.
bool PasswordMatches(std::string_view stored, std::string typed);
// Overwrites a text's bytes from Keep on, up to its capacity, and shortens
// it to Keep characters (to nothing by default).
void WipeText(std::string& text, std::size_t keep = 0);

bool EndsWithStr(std::string_view text, std::string_view suffix);
std::string AppendIfMissing(std::string_view text, std::string_view suffix);
std::string ChooseStr(bool flag, std::string_view a, std::string_view b);
