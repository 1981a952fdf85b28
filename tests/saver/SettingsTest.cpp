#include "saver/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class SettingsFile : public TempHome {};

// ---- settings access

TEST_F(SettingsFile, BooleanSettingsReadAsIntegers)
{
    struct Case {
        const char* stored;
        bool expected;
    };
    for (const Case& c : {Case{"0x1", true}, Case{"-1", true}, Case{"1", true}, Case{"7", true},
                          Case{"yes", false}, Case{"0", false}, Case{"0x0", false}, Case{"", false}}) {
        WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nUseUserImage="s + c.stored + "\n");
        EXPECT_EQ(ReadSettingBool("UseUserImage", false), c.expected) << c.stored;
    }
}

TEST_F(SettingsFile, SettingsGoToTheirSection)
{
    EXPECT_EQ(ReadSettingText("UserImage", "none"), "none");
    EXPECT_TRUE(ReadSettingBool("UseUserImage", true));
    WriteSettingBool("UseUserImage", true);
    WriteSettingText("UserImage", "/pics/my logo.bmp");
    WriteSettingBool("UseUserImage", false);
    EXPECT_EQ(ReadFile("kolvane.txt"), "[ScreenSaver.Kolvane]\nUseUserImage=0\nUserImage=/pics/my logo.bmp\n");
    EXPECT_EQ(ReadSettingText("UserImage", ""), "/pics/my logo.bmp");
    EXPECT_FALSE(ReadSettingBool("UseUserImage", true));
}

} // namespace
