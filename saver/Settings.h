#pragma once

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
