#include "saver/Settings.h"

#include "platform/system/IniFile.h"

namespace {

TIniFile Settings()
{
    return TIniFile(SettingsFileName);
}

} // namespace

std::string ReadSettingText(std::string_view key, std::string_view defaultValue)
{
    return Settings().ReadString(SettingsSection, key, defaultValue);
}

void WriteSettingText(std::string_view key, std::string_view value)
{
    Settings().WriteString(SettingsSection, key, value);
}

bool ReadSettingBool(std::string_view key, bool defaultValue)
{
    return Settings().ReadBool(SettingsSection, key, defaultValue);
}

void WriteSettingBool(std::string_view key, bool value)
{
    Settings().WriteBool(SettingsSection, key, value);
}
