/*
 * Tests TIniFile in a temporary home directory from TempHome. Bare names resolve into that
 * directory. Reads fall back to their defaults when the file, section or key is absent. Writes
 * keep every byte they do not change and refuse targets that are unsafe. Results are checked by
 * reading raw bytes back and listing the directory. Tests that need parallel writers or a changed
 * user fork child processes, so the test runner itself is not affected.
 */
#include "platform/system/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "platform/classes/Exceptions.h"
#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;

class IniFileTest : public TempHome {
protected:
    // A bare name with no directory part, so it resolves against the fixture's home. Each call
    // returns a new object.
    TIniFile Ini() const { return TIniFile("kolvane.txt"); }

    // Collects the names of all entries in home_ and sorts them, so the comparison with an
    // expected list does not depend on directory iteration order.
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(home_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(IniFileTest, BareNameLivesInTheSystemDirectory)
{
    // A bare name is joined to home_, and an absolute path is kept exactly as given.
    EXPECT_EQ(Ini().FileName(), (home_ / "kolvane.txt").string());
    EXPECT_EQ(TIniFile("/elsewhere/x.ini").FileName(), "/elsewhere/x.ini");
}

TEST_F(IniFileTest, MissingFileReadsDefaults)
{
    // The fresh home holds no file, so each reader returns its default. ReadBool is tried with
    // both defaults to show that the default comes back, not a fixed value.
    EXPECT_EQ(Ini().ReadString("S", "k", "dflt"), "dflt");
    EXPECT_EQ(Ini().ReadInteger("S", "k", 7), 7);
    EXPECT_TRUE(Ini().ReadBool("S", "k", true));
    EXPECT_FALSE(Ini().ReadBool("S", "k", false));
}

TEST_F(IniFileTest, TextReadsAreCutTo1023Characters)
{
    // 5000 characters is far past the cap. The stored value and a long default are both cut to
    // their first 1023 characters, so the cap applies to whatever ReadString returns.
    const std::string longValue(5000, 'x');
    WriteFile("kolvane.txt", "[S]\nk=" + longValue + "\n");
    EXPECT_EQ(Ini().ReadString("S", "k", ""), std::string(1023, 'x'));
    EXPECT_EQ(Ini().ReadString("S", "missing", longValue), std::string(1023, 'x'));
}

// One ParseInteger input and the number it must yield. Every case passes -99 as the default, so
// -99 marks rejection.
struct IntegerCase {
    const char* text;
    std::int32_t expected;
};

class IniFileInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniFileInteger, ParsesHexDecimalOrGivesTheDefault)
{
    EXPECT_EQ(TIniFile::ParseInteger(GetParam().text, -99), GetParam().expected) << GetParam().text;
}

// Hex needs a 0x or 0X prefix and is read as an unsigned 32-bit pattern, so 0xFFFFFFFF is -1 while
// 0x100000000 is rejected. Decimal allows one optional sign and must fit int32, so -2147483648
// passes and 2147483648 fails. Leading zeros stay decimal. Trailing text, fractions, a lone sign,
// signed hex and a $ prefix all give the default.
INSTANTIATE_TEST_SUITE_P(Rules, IniFileInteger,
                         ::testing::Values(IntegerCase{"0x1", 1}, IntegerCase{"0X1f", 31},
                                           IntegerCase{"0x7FFFFFFF", 2147483647}, IntegerCase{"0xFFFFFFFF", -1},
                                           IntegerCase{"0x100000000", -99}, IntegerCase{"0x", -99},
                                           IntegerCase{"0xG", -99}, IntegerCase{"0x-1", -99},
                                           IntegerCase{"0", 0}, IntegerCase{"01", 1}, IntegerCase{"12", 12},
                                           IntegerCase{"-1", -1}, IntegerCase{"+5", 5},
                                           IntegerCase{"-2147483648", INT32_MIN},
                                           IntegerCase{"2147483648", -99}, IntegerCase{"+-1", -99},
                                           IntegerCase{"-", -99}, IntegerCase{"+", -99}, IntegerCase{"", -99},
                                           IntegerCase{"yes", -99}, IntegerCase{"1.5", -99},
                                           IntegerCase{"12abc", -99}, IntegerCase{"$1F", -99}));

TEST_F(IniFileTest, IntegerAndBooleanGoThroughTheFile)
{
    // The quotes around "0x10" are stripped before parsing, giving 16. ReadBool counts any nonzero
    // integer as true. A non-number such as yes gives the default, as the two word reads show.
    WriteFile("kolvane.txt", "[S]\nhex = \"0x10\"\nneg=-1\nword=yes\nzero=0\n");
    EXPECT_EQ(Ini().ReadInteger("S", "hex", 0), 16);
    EXPECT_TRUE(Ini().ReadBool("S", "neg", false));
    EXPECT_FALSE(Ini().ReadBool("S", "word", false));
    EXPECT_TRUE(Ini().ReadBool("S", "word", true));
    EXPECT_FALSE(Ini().ReadBool("S", "zero", true));
}

TEST_F(IniFileTest, WriteKeepsEveryOtherByteAndLeavesNoTemporaryFile)
{
    const std::string before = "; written by hand\r\n[Other]\r\nUseUserImage=1\r\n\r\n"
                               "[ScreenSaver.Kolvane]\r\nUseUserImage=0 ; odd but kept\r\nUserImage=/old\r\n";
    WriteFile("kolvane.txt", before);
    TIniFile ini = Ini();
    // Only the matched line's value changes. The hand-written comment, the other section's
    // same-named key, the blank line and the CRLF endings stay. The text after UseUserImage=0
    // counts as part of the value and is replaced with 1. PWD is appended at the end of its
    // section with CRLF.
    ini.WriteBool("ScreenSaver.Kolvane", "UseUserImage", true);
    ini.WriteString("ScreenSaver.Kolvane", "PWD", "x");
    EXPECT_EQ(ReadFile("kolvane.txt"), "; written by hand\r\n[Other]\r\nUseUserImage=1\r\n\r\n"
                                       "[ScreenSaver.Kolvane]\r\nUseUserImage=1\r\nUserImage=/old\r\nPWD=x\r\n");
    // Only the file and kolvane.txt.lock remain, so no other file, such as a temporary copy, is
    // left behind by the writes.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"kolvane.txt", "kolvane.txt.lock"}));
}

TEST_F(IniFileTest, WriteRoundTripsEveryKind)
{
    TIniFile ini = Ini();
    // A value with leading or trailing blanks is written in double quotes, so reading strips the
    // quotes rather than the blanks. A new file gets LF line ends, and booleans are stored as 1
    // and 0.
    ini.WriteString("S", "text", " spaced ");
    ini.WriteInteger("S", "int", -42);
    ini.WriteBool("S", "yes", true);
    ini.WriteBool("S", "no", false);
    EXPECT_EQ(ReadFile("kolvane.txt"), "[S]\ntext=\" spaced \"\nint=-42\nyes=1\nno=0\n");
    EXPECT_EQ(ini.ReadString("S", "text", ""), " spaced ");
    EXPECT_EQ(ini.ReadInteger("S", "int", 0), -42);
    EXPECT_TRUE(ini.ReadBool("S", "yes", false));
    EXPECT_FALSE(ini.ReadBool("S", "no", true));
}

TEST_F(IniFileTest, WriteCreatesPrivateDirectoriesAndAlwaysWritesAPrivateFile)
{
    const fs::path nested = home_ / "a" / "b";
    // KOLVANE_HOME points two levels below home_, where nothing exists yet, so the write must
    // create both directories itself.
    setenv("KOLVANE_HOME", nested.c_str(), 1);
    TIniFile ini("kolvane.txt");
    ini.WriteString("S", "k", "v");
    // Each created directory must be owner-only (0700), and the new file must be 0600.
    EXPECT_EQ(fs::status(home_ / "a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(nested).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(nested / "kolvane.txt").permissions(), fs::perms(0600));

    // A rewrite never keeps a looser mode; a file others can write is not
    // the user's own and is refused instead.
    for (fs::perms mode : {fs::perms(0644), fs::perms(0640), fs::perms(0604), fs::perms(0400)}) {
        // Each mode is set on the existing file before a rewrite. Even the read-only 0400 file is
        // rewritten, and every result is 0600.
        fs::permissions(nested / "kolvane.txt", mode);
        ini.WriteString("S", "k", "w");
        EXPECT_EQ(fs::status(nested / "kolvane.txt").permissions(), fs::perms(0600)) << int(mode);
    }
    // The value of the last rewrite is the one that reads back.
    EXPECT_EQ(ini.ReadString("S", "k", ""), "w");
}

TEST_F(IniFileTest, ConcurrentWritersLoseNothing)
{
    // Two forked processes each write 150 distinct keys into the same section of one file. A lost
    // update shows up as a key that is missing or wrong in the final read.
    constexpr int kWriters = 2;
    constexpr int kKeys = 150;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // Child branch: any exception becomes exit status 1. _Exit ends the forked copy of the
        // runner without running destructors or gtest's exit handling.
        if (pid == 0) {
            int status = 0;
            try {
                TIniFile ini("kolvane.txt");
                for (int k = 0; k < kKeys; ++k)
                    ini.WriteInteger("S", "w" + std::to_string(w) + "k" + std::to_string(k), k);
            } catch (...) {
                status = 1;
            }
            std::_Exit(status);
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        // Each child must exit normally with status 0, meaning none of its writes threw.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TIniFile ini = Ini();
    int kept = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            kept += ini.ReadInteger("S", "w" + std::to_string(w) + "k" + std::to_string(k), -1) == k;
    EXPECT_EQ(kept, kWriters * kKeys);
}

// Expects WriteString to throw EIniFileException whose message names the resolved file path. A
// write that returns normally is recorded as a test failure.
void ExpectWriteFails(TIniFile& ini, const std::string& value = "new")
{
    try {
        ini.WriteString("S", "k", value);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, "Unable to write to " + ini.FileName());
    }
}

TEST_F(IniFileTest, WriteIntoReadOnlyDirectoryFailsAndKeepsTheOldFile)
{
    WriteFile("kolvane.txt", "[S]\nk=old\n");
    // Home becomes 0555, so no new file, whether a lock or a temporary copy, can be created beside
    // kolvane.txt.
    fs::permissions(home_, fs::perms(0555));
    // The superuser writes anywhere, so the write runs as nobody when needed.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                std::_Exit(3);
            TIniFile ini("kolvane.txt");
            try {
                // The exit code encodes the result: 0 for the expected message, 2 for another
                // message, 1 if the write went through, and 3 if switching to the unprivileged ids
                // failed.
                ini.WriteString("S", "k", "new");
            } catch (const EIniFileException& e) {
                std::_Exit(e.Message == "Unable to write to " + ini.FileName() ? 0 : 2);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    // Permissions are restored first so ReadFile and Listing can run. The old content must be
    // intact, with no lock or temporary file beside it.
    fs::permissions(home_, fs::perms::owner_all);
    EXPECT_EQ(ReadFile("kolvane.txt"), "[S]\nk=old\n");
    EXPECT_EQ(Listing(), std::vector<std::string>{"kolvane.txt"});
}

TEST_F(IniFileTest, WriteBelowAFileFails)
{
    // KOLVANE_HOME names a regular file, so the directory meant to hold kolvane.txt cannot exist.
    // The write must fail and leave the blocking file unchanged.
    WriteFile("blocker", "not a directory");
    setenv("KOLVANE_HOME", (home_ / "blocker").c_str(), 1);
    TIniFile ini("kolvane.txt");
    ExpectWriteFails(ini);
    EXPECT_EQ(ReadFile("blocker"), "not a directory");
}

TEST_F(IniFileTest, UnreadableOrOversizedFileReadsDefaultsAndIsNeverReplaced)
{
    // A directory sits where the file should be. Reads give defaults, and a write refuses to
    // replace it.
    fs::create_directory(home_ / "kolvane.txt");
    TIniFile ini = Ini();
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    ExpectWriteFails(ini);
    fs::remove(home_ / "kolvane.txt");

    // MaxFileSize semicolons after a valid entry push the file over the limit. Even the k=v at its
    // start is ignored, and the write fails instead of overwriting the oversized file.
    const std::string huge = "[S]\nk=v\n" + std::string(TIniFile::MaxFileSize, ';');
    WriteFile("kolvane.txt", huge);
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    ExpectWriteFails(ini);
    EXPECT_EQ(ReadFile("kolvane.txt"), huge);
}

TEST_F(IniFileTest, ValueWithLineBreakIsRefused)
{
    WriteFile("kolvane.txt", "[S]\nk=old\n");
    TIniFile ini = Ini();
    // This value would inject a second line, PWD=. The write is refused and the file keeps its old
    // bytes.
    ExpectWriteFails(ini, "/tmp/x\nPWD=");
    EXPECT_EQ(ReadFile("kolvane.txt"), "[S]\nk=old\n");
}

} // namespace
