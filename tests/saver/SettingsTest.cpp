/*
 * Tests the kolvane.txt settings functions in a temporary home: integer parsing of booleans, where
 * writes land, when the password setting is empty, and a table of files refused as unsafe. For
 * each refused file the password read gives UnmatchablePasswordForm, stderr and
 * SettingsFileProblem name the reason, and the master password still works unless the directory is
 * writable by others; a write to a refused file throws and leaves it untouched.
 */
#include "saver/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/classes/Exceptions.h"
#include "saver/MasterPassword.h"
#include "saver/PasswordStore.h"

#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Re-exports protected TempHome members so the lambdas of kRefusedCases, which receive a
// SettingsFile& from outside the class, can use them.
class SettingsFile : public TempHome {
public:
    // For the table of refused files below.
    using TempHome::home_;
    using TempHome::PathOf;
    using TempHome::PlantAsNobody;
    using TempHome::WriteFile;
};

// ---- settings access

TEST_F(SettingsFile, BooleanSettingsReadAsIntegers)
{
    struct Case {
        const char* stored;
        bool expected;
    };
    // 0x1, -1 and 7 count as true like 1, so values are parsed as integers; "yes", 0, 0x0 and an
    // empty value give false.
    for (const Case& c : {Case{"0x1", true}, Case{"-1", true}, Case{"1", true}, Case{"7", true},
                          Case{"yes", false}, Case{"0", false}, Case{"0x0", false}, Case{"", false}}) {
        // Each case rewrites the whole file, so no earlier value is left behind.
        WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nUseUserImage="s + c.stored + "\n");
        EXPECT_EQ(ReadSettingBool("UseUserImage", false), c.expected) << c.stored;
    }
}

TEST_F(SettingsFile, SettingsGoToTheirSection)
{
    // With no file both reads return their defaults.
    EXPECT_EQ(ReadSettingText("UserImage", "none"), "none");
    EXPECT_TRUE(ReadSettingBool("UseUserImage", true));
    WriteSettingBool("UseUserImage", true);
    WriteSettingText("UserImage", "/pics/my logo.bmp");
    WriteSettingBool("UseUserImage", false);
    // The second write of UseUserImage replaces its line in place rather than adding another one.
    EXPECT_EQ(ReadFile("kolvane.txt"), "[ScreenSaver.Kolvane]\nUseUserImage=0\nUserImage=/pics/my logo.bmp\n");
    EXPECT_EQ(ReadSettingText("UserImage", ""), "/pics/my logo.bmp");
    EXPECT_FALSE(ReadSettingBool("UseUserImage", true));
}

// ---- the saver password and the safe state

TEST_F(SettingsFile, PasswordSettingIsEmptyOnlyWhenMissing)
{
    EXPECT_EQ(ReadPasswordSetting(), "");
    EXPECT_EQ(SettingsFileProblem(), std::nullopt);
    WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nUseUserImage=1\n");
    // A file without a PWD key still reads as the empty password.
    EXPECT_EQ(ReadPasswordSetting(), "");
    const std::string stored = HashPassword("pw");
    WriteSettingText("PWD", stored);
    EXPECT_EQ(ReadPasswordSetting(), stored);
    EXPECT_EQ(SettingsFileProblem(), std::nullopt);
}

struct RefusedCase {
    const char* what;
    std::function<bool(SettingsFile&)> setUp; // false to skip the case
    // Text that both stderr and SettingsFileProblem must contain.
    const char* problem;
};

// An empty PWD, so a refused file is seen through the unmatchable form and not through an empty
// password.
const std::string kNoPassword = "[ScreenSaver.Kolvane]\nPWD=\n";

const RefusedCase kRefusedCases[] = {
    {"oversized",
     [](SettingsFile& t) {
         // 2 << 20 is 2,097,152 bytes of ';', which makes the file larger than the reader accepts.
         t.WriteFile("kolvane.txt", kNoPassword + std::string(2 << 20, ';'));
         return true;
     },
     "larger than"},
    {"a directory",
     [](SettingsFile& t) {
         fs::create_directory(t.PathOf("kolvane.txt"));
         return true;
     },
     "not a regular file"},
    {"a FIFO", [](SettingsFile& t) { return mkfifo(t.PathOf("kolvane.txt").c_str(), 0600) == 0; },
     "not a regular file"},
    {"a symbolic link",
     [](SettingsFile& t) {
         t.WriteFile("elsewhere.txt", kNoPassword);
         fs::create_symlink(t.PathOf("elsewhere.txt"), t.PathOf("kolvane.txt"));
         return true;
     },
     "symbolic link"},
    {"writable by others",
     [](SettingsFile& t) {
         t.WriteFile("kolvane.txt", kNoPassword);
         fs::permissions(t.PathOf("kolvane.txt"), fs::perms(0666));
         return true;
     },
     "other users can write it"},
    {"planted by another user", [](SettingsFile& t) { return t.PlantAsNobody("kolvane.txt", kNoPassword, false); },
     "belongs to another user"},
    {"planted in a directory others can write",
     [](SettingsFile& t) { return t.PlantAsNobody("kolvane.txt", kNoPassword, true); },
     "can be written by other users"},
    {"removed from a group-writable directory",
     [](SettingsFile& t) {
         // No kolvane.txt at all: a home directory writable by its group is refused by itself.
         fs::permissions(t.home_, fs::perms(0770));
         return true;
     },
     "can be written by other users"},
};

TEST_F(SettingsFile, AFileThatCannotBeReadSafelyLeavesOnlyTheMasterPassword)
{
    const std::string master = "the master";
    for (const RefusedCase& c : kRefusedCases) {
        SCOPED_TRACE(c.what);
        // A fresh home for each case, since a case may leave a directory, FIFO, link or loose
        // permissions behind.
        TearDown();
        SetUp();
        WriteFile(std::string(MasterPasswordFileName), Scramble(master, DefaultScrambleKey) + "\n");
        if (!c.setUp(*this))
            continue;
        alarm(10); // a read that waits on a FIFO ends the test here
        testing::internal::CaptureStderr();
        const std::string stored = ReadPasswordSetting();
        const std::string errors = testing::internal::GetCapturedStderr();
        const auto problem = SettingsFileProblem();
        const std::string masterRead = ReadMasterPassword();
        alarm(0);

        // The unmatchable form matches nothing typed, not even itself or the master password, as
        // the loop below checks.
        EXPECT_EQ(stored, UnmatchablePasswordForm);
        EXPECT_NE(errors.find("ignoring " + PathOf("kolvane.txt").string()), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.problem), std::string::npos) << errors;
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        for (const std::string& typed : {""s, "pw"s, "!"s, std::string(UnmatchablePasswordForm), master})
            EXPECT_FALSE(PasswordMatches(stored, typed)) << typed;
        // In a directory others can write, the master file is not trusted
        // either; otherwise the master password still ends the saver.
        if (c.problem != std::string("can be written by other users")) {
            EXPECT_TRUE(MasterPasswordMatches(masterRead, master));
        }
        // Gives the home back owner-only permissions after cases such as the 0770 one.
        fs::permissions(home_, fs::perms::owner_all);
    }
}

TEST_F(SettingsFile, AFileThatCannotBeReadSafelyIsNeverOverwritten)
{
    WriteFile("kolvane.txt", kNoPassword);
    // 0646 lets other users write the file, so the write is refused with EIniFileException.
    fs::permissions(PathOf("kolvane.txt"), fs::perms(0646));
    EXPECT_THROW(WriteSettingText("PWD", HashPassword("mine")), EIniFileException);
    // Permissions go back only so the test can read the file; its content must be as first
    // written.
    fs::permissions(PathOf("kolvane.txt"), fs::perms(0600));
    EXPECT_EQ(ReadFile("kolvane.txt"), kNoPassword);
}

} // namespace
