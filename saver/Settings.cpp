/*
 * Gives the forms their settings through an INI file object made fresh on each call, so every read
 * sees the file as it stands on disk. The password read and the file check load the whole file
 * themselves, which tells a missing file apart from a refused one.
 */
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

std::string ReadPasswordSetting()
{
    TProfileText text;
    std::string problem;
    switch (Settings().Load(text, problem)) {
    case TSmallFileRead::sfMissing:
        return {};
    case TSmallFileRead::sfFailed:
        // The refused file has been named on standard error already.
        return std::string(UnmatchablePasswordForm);
    case TSmallFileRead::sfOk:
        break;
    }
    auto stored = text.Find(SettingsSection, "PWD");
    // Cut to the INI text limit; a missing key means no password.
    return stored ? stored->substr(0, TIniFile::MaxTextLength) : std::string();
}

std::optional<std::string> SettingsFileProblem()
{
    TIniFile settings = Settings();
    TProfileText text;
    std::string problem;
    // Missing and sound files both give no problem.
    if (settings.Load(text, problem) != TSmallFileRead::sfFailed)
        return std::nullopt;
    return settings.FileName() + ": " + problem;
}
