/*
 * Tests master-password support. This covers the file path taken from KOLVANE_HOME and the
 * per-character scrambling of the file's line. It also covers how reading the file copes with
 * broken or foreign contents, and how a typed text is compared. Unscramble pairs each line
 * position with a position in the key and keeps one byte per pair. Scramble is checked as its
 * inverse. The file tests use the TempHome fixture's WriteFile and PathOf helpers, and
 * ReadMasterPassword is expected to give "" whenever the file cannot count.
 */
#include "saver/MasterPassword.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "saver/Settings.h"
#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class MasterPasswordFile : public TempHome {};

// ---- the path

TEST_F(MasterPasswordFile, PasswordFilePathHasExactlyOneSlashBeforeTheName)
{
    // With or without a trailing slash, the home and the name are joined by exactly one slash.
    for (const char* home : {"/x/y", "/x/y/"}) {
        setenv("KOLVANE_HOME", home, 1);
        EXPECT_EQ(PasswordFilePath(), "/x/y/kolvane.dll") << home;
    }
}

// ---- unscrambling

TEST(MasterPasswordScramble, UnscrambleCharTakesTheMagnitude)
{
    struct Case {
        std::uint8_t c, k, expected;
    };
    // d = (c xor k) - k; a negative d gives -d.
    for (const Case& x : {Case{0x41, 0x42, 63}, Case{0xFF, 0x01, 253}, Case{0x00, 0xFF, 0}, Case{0x80, 0x7F, 128},
                          Case{0x20, 0x20, 32}, Case{0x00, 0x00, 0}, Case{0xFF, 0x00, 255}, Case{0x01, 0xFF, 1}}) {
        // Worked: 0x41 xor 0x42 = 0x03, and 3 - 66 = -63, giving 63. Likewise 0xFF xor 0x01 = 254,
        // and 254 - 1 = 253.
        EXPECT_EQ(UnscrambleChar(static_cast<char>(x.c), static_cast<char>(x.k)), x.expected)
            << int(x.c) << "," << int(x.k);
    }
}

TEST(MasterPasswordScramble, OddLinesLoseTheirLastCharacter)
{
    const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    std::string one = "q";
    // Characters come in pairs, and a lone last character is dropped, so one character leaves
    // nothing.
    Unscramble(one, key);
    EXPECT_EQ(one, "");

    std::string three = "\x01\x02\x03";
    Unscramble(three, key);
    ASSERT_EQ(three.size(), 1u);
    // Only the second byte of the first pair survives, and it is unscrambled with key[2].
    EXPECT_EQ(static_cast<std::uint8_t>(three[0]), UnscrambleChar('\x02', key[2]));

    std::string empty;
    Unscramble(empty, key);
    EXPECT_EQ(empty, "");
}

TEST(MasterPasswordScramble, An81CharacterLineWalksTheKeyFromItsSecondCharacter)
{
    // 40 distinct key characters; with 0xFF in every position the unscrambled
    // byte 255 - 2k tells which key character was used.
    const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    // Line position p uses the key at zero-based index p mod 40. The walk therefore starts at the
    // key's second character and wraps to the first at line position 40.
    std::vector<int> positions; // key positions, counted from 1, for line positions 1 to 81
    for (int p = 2; p <= 40; ++p)
        positions.push_back(p);
    for (int p = 1; p <= 40; ++p)
        positions.push_back(p);
    positions.push_back(1);
    positions.push_back(2);
    ASSERT_EQ(positions.size(), 81u);

    std::string expected;
    // Only even line positions keep a byte. At position 2 the key is 'C' (67), and 0xFF gives 255
    // - 134 = 121.
    for (std::size_t i = 1; i < positions.size(); i += 2) // line positions 2, 4, ..., 80
        expected += static_cast<char>(255 - 2 * key[static_cast<std::size_t>(positions[i] - 1)]);

    std::string line(81, '\xFF');
    Unscramble(line, key);
    EXPECT_EQ(line, expected);
}

TEST(MasterPasswordScramble, ScrambleIsTheInverseWithRandomFiller)
{
    std::string printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    for (const std::string& password : {"a"s, "Secret pass!"s, printable, std::string(81, 'x'), " \t edge \t "s}) {
        // A one-character key is used for every position and still round-trips.
        for (std::string_view key : {DefaultScrambleKey, std::string_view("k")}) {
            std::string line = Scramble(password, key);
            // Each password byte becomes two line bytes, one of them random filler.
            EXPECT_EQ(line.size(), 2 * password.size());
            // No line holds CR, LF or NUL, so the reader's first-line rule gets it back whole.
            EXPECT_EQ(line.find_first_of("\r\n"s + '\0'), std::string::npos) << password;
            std::string back = line;
            Unscramble(back, key);
            EXPECT_EQ(back, password);
        }
    }
    // Twelve random filler bytes make equal lines vanishingly unlikely.
    EXPECT_NE(Scramble("Secret pass!", DefaultScrambleKey), Scramble("Secret pass!", DefaultScrambleKey));
}

TEST(MasterPasswordScramble, RefusesWhatNoLineCanHold)
{
    EXPECT_THROW(Scramble("a\nb", DefaultScrambleKey), Exception);
    EXPECT_THROW(Scramble("a\rb", DefaultScrambleKey), Exception);
    EXPECT_THROW(Scramble("a\0b"s, DefaultScrambleKey), Exception);
    // Under the key 'z' (122) no byte unscrambles to 0xF0: 122 + 240 > 255
    // and 122 - 240 < 0.
    EXPECT_THROW(Scramble("\xF0", "z"), Exception);
}

TEST(MasterPasswordScramble, DefaultKeyIsFortyPrintableCharacters)
{
    ASSERT_EQ(DefaultScrambleKey.size(), 40u);
    // Each character must be printable ASCII, from space to tilde.
    for (char c : DefaultScrambleKey)
        EXPECT_TRUE(c >= ' ' && c <= '~') << int(c);
}

TEST_F(MasterPasswordFile, ScrambleKeySettingReplacesTheBuiltInKey)
{
    // Without a ScrambleKey setting, the built-in key is used.
    EXPECT_EQ(ScrambleKey(), DefaultScrambleKey);
    WriteSettingText("ScrambleKey", "my own key");
    EXPECT_EQ(ScrambleKey(), "my own key");

    const std::string line = Scramble("hidden", "my own key");
    std::string viaSetting = line;
    // Called without a key, Unscramble uses ScrambleKey(), which now returns the setting's value.
    Unscramble(viaSetting);
    EXPECT_EQ(viaSetting, "hidden");
    std::string viaDefault = line;
    Unscramble(viaDefault, DefaultScrambleKey);
    // The built-in key does not give the text back.
    EXPECT_NE(viaDefault, "hidden");
}

// ---- the master-password file

TEST_F(MasterPasswordFile, ReadMasterPasswordTakesTheFirstLine)
{
    // With no file at all, the master password is empty.
    EXPECT_EQ(ReadMasterPassword(), "");

    const std::string line = Scramble("master", DefaultScrambleKey);
    // The first line ends at LF, at CRLF, at a lone CR or at end of file, and anything after it is
    // ignored.
    for (const std::string& file : {line + "\njunk\n", line + "\r\n", line, line + "\rmore"}) {
        WriteFile("kolvane.dll", file);
        EXPECT_EQ(ReadMasterPassword(), "master");
    }
}

TEST_F(MasterPasswordFile, ReadMasterPasswordSurvivesBadFiles)
{
    WriteFile("kolvane.dll", "");
    EXPECT_EQ(ReadMasterPassword(), "");

    WriteFile("kolvane.dll", "\n" + Scramble("late", DefaultScrambleKey) + "\n");
    // Only the first line counts. An empty first line gives "" even when a valid line follows.
    EXPECT_EQ(ReadMasterPassword(), "");

    // Longest line read: half of it comes back.
    WriteFile("kolvane.dll", std::string(MaxMasterLineLength, 'a') + "\n");
    // A line of exactly MaxMasterLineLength bytes is accepted and unscrambles to half that length.
    EXPECT_EQ(ReadMasterPassword().size(), MaxMasterLineLength / 2);
    // Huge first lines give no master password at all, with or without a break.
    WriteFile("kolvane.dll", std::string(MaxMasterLineLength + 1, 'a') + "\n");
    // One byte more, and the line is refused whole rather than cut short.
    EXPECT_EQ(ReadMasterPassword(), "");
    // Here 8 MiB arrive with no line break at all.
    WriteFile("kolvane.dll", std::string(8 << 20, 'a'));
    EXPECT_EQ(ReadMasterPassword(), "");

    std::string binary(4096, '\0');
    randombytes_buf(binary.data(), binary.size());
    WriteFile("kolvane.dll", binary);
    // Random bytes may unscramble to anything, but never to more than the longest line allows.
    EXPECT_LE(ReadMasterPassword().size(), MaxMasterLineLength / 2);

    fs::remove(PathOf("kolvane.dll"));
    fs::create_directory(PathOf("kolvane.dll"));
    // A directory in the file's place gives "".
    EXPECT_EQ(ReadMasterPassword(), "");
}

TEST_F(MasterPasswordFile, OnlyTheUsersOwnRegularFileCounts)
{
    const std::string line = Scramble("planted", DefaultScrambleKey) + "\n";
    // This part runs only when the fixture could plant the file under another owner. The read must
    // refuse such a file in both of the helper's forms.
    if (PlantAsNobody("kolvane.dll", line, false)) {
        EXPECT_EQ(ReadMasterPassword(), "");
        fs::remove(PathOf("kolvane.dll"));
        ASSERT_TRUE(PlantAsNobody("kolvane.dll", line, true));
        EXPECT_EQ(ReadMasterPassword(), "");
        fs::remove(PathOf("kolvane.dll"));
        // This sets the home directory back to owner-only read, write and search.
        fs::permissions(home_, fs::perms::owner_all);
    }

    WriteFile("real.dll", line);
    // A symlink is refused even when its target is the user's own valid file.
    fs::create_symlink(PathOf("real.dll"), PathOf("kolvane.dll"));
    EXPECT_EQ(ReadMasterPassword(), "");
    fs::remove(PathOf("kolvane.dll"));

    ASSERT_EQ(mkfifo(PathOf("kolvane.dll").c_str(), 0600), 0);
    alarm(10); // a read that waits on the FIFO ends the test here
    EXPECT_EQ(ReadMasterPassword(), "");
    // Cancels the pending alarm once the read has returned.
    alarm(0);
}

TEST(MasterPasswordCompare, MatchesExactlyAndNeverWhenEmpty)
{
    struct Case {
        std::string master;
        std::string typed;
        bool matches;
    };
    for (const Case& c : {Case{"master", "master", true}, Case{"master", "Master", false},
                          Case{"master", "master ", false}, Case{"master", "maste", false},
                          Case{"master", "", false}, Case{"", "", false}, Case{"", "x", false},
                          Case{"a\0b"s, "a\0b"s, true}, Case{"a\0b"s, "a"s, false}}) {
        // The comparison is exact, byte by byte, embedded NUL included, and an empty master never
        // matches, not even an empty typed text.
        EXPECT_EQ(MasterPasswordMatches(c.master, c.typed), c.matches) << c.master << " / " << c.typed;
    }
}

} // namespace
