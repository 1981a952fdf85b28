#pragma once

#include <optional>
#include <string>
#include <string_view>

// The settings file and its section, as the forms use them.
inline constexpr std::string_view SettingsFileName = "kolvane.txt";
inline constexpr std::string_view SettingsSection = "ScreenSaver.Kolvane";

// Settings access. Reads fall back to the default on any failure; writes
// raise EIniFileException "Unable to write to <file>".
std::string ReadSettingText(std::string_view key, std::string_view defaultValue);
void WriteSettingText(std::string_view key, std::string_view value);
bool ReadSettingBool(std::string_view key, bool defaultValue);
void WriteSettingBool(std::string_view key, bool value);

// What the saver puts in force as its password's stored form when
// "kolvane.txt" exists but cannot be read safely: not empty, so the saver
// asks, and no typed text matches it, so only a trusted master password
// ends the saver.
inline constexpr std::string_view UnmatchablePasswordForm = "!settings file refused";

// The saver password's stored form, "PWD": empty when the settings file or
// the key is missing; UnmatchablePasswordForm, with one line on standard
// error saying why, when the file exists but cannot be read safely (not
// trusted, not a regular file, too large, a read error).
std::string ReadPasswordSetting();

// Why the settings file exists but cannot be read safely ("<file>: <why>"),
// or nothing when it is missing or sound. The dialogs show it instead of
// overwriting the file; a write to such a file fails anyway.
std::optional<std::string> SettingsFileProblem();
