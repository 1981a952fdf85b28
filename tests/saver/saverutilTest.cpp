#include "saver/saverutil.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <filesystem>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class SaverUtil : public TempHome {};

// ---- text helpers and the master-password path

TEST(SaverUtilText, EndsWithAppendIfMissingAndChoose)
{
    struct Case {
        const char* text;
        const char* suffix;
        bool ends;
        const char* appended;
    };
    for (const Case& c : {Case{"/home/a/", "/", true, "/home/a/"}, Case{"/home/a", "/", false, "/home/a/"},
                          Case{"", "/", false, "/"}, Case{"ab", "", true, "ab"}, Case{"b", "ab", false, "bab"},
                          Case{"xab", "ab", true, "xab"}, Case{"abx", "ab", false, "abxab"}}) {
        EXPECT_EQ(EndsWithStr(c.text, c.suffix), c.ends) << c.text << " " << c.suffix;
        EXPECT_EQ(AppendIfMissing(c.text, c.suffix), c.appended) << c.text << " " << c.suffix;
    }
    EXPECT_EQ(ChooseStr(true, "a", "b"), "a");
    EXPECT_EQ(ChooseStr(false, "a", "b"), "b");
}

TEST_F(SaverUtil, PasswordFilePathHasExactlyOneSlashBeforeTheName)
{
    for (const char* home : {"/x/y", "/x/y/"}) {
        setenv("KOLVANE_HOME", home, 1);
        EXPECT_EQ(PasswordFilePath(), "/x/y/kolvane.dll") << home;
    }
}

// ---- unscrambling

TEST(SaverUtilScramble, UnscrambleCharTakesTheMagnitude)
{
    struct Case {
        std::uint8_t c, k, expected;
    };
    // d = (c xor k) - k; a negative d gives -d.
    for (const Case& x : {Case{0x41, 0x42, 63}, Case{0xFF, 0x01, 253}, Case{0x00, 0xFF, 0}, Case{0x80, 0x7F, 128},
                          Case{0x20, 0x20, 32}, Case{0x00, 0x00, 0}, Case{0xFF, 0x00, 255}, Case{0x01, 0xFF, 1}}) {
        EXPECT_EQ(UnscrambleChar(static_cast<char>(x.c), static_cast<char>(x.k)), x.expected)
            << int(x.c) << "," << int(x.k);
    }
}

TEST(SaverUtilScramble, OddLinesLoseTheirLastCharacter)
{
    const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    std::string one = "q";
    Unscramble(one, key);
    EXPECT_EQ(one, "");

    std::string three = "\x01\x02\x03";
    Unscramble(three, key);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(static_cast<std::uint8_t>(three[0]), UnscrambleChar('\x02', key[2]));

    std::string empty;
    Unscramble(empty, key);
    EXPECT_EQ(empty, "");
}

TEST(SaverUtilScramble, An81CharacterLineWalksTheKeyFromItsSecondCharacter)
{
    // 40 distinct key characters; with 0xFF in every position the unscrambled
    // byte 255 - 2k tells which key character was used.
    const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    std::vector<int> positions; // key positions, counted from 1, for line positions 1 to 81
    for (int p = 2; p <= 40; ++p)
        positions.push_back(p);
    for (int p = 1; p <= 40; ++p)
        positions.push_back(p);
    positions.push_back(1);
    positions.push_back(2);
    ASSERT_EQ(positions.size(), 81u);

    std::string expected;
    for (std::size_t i = 1; i < positions.size(); i += 2) // line positions 2, 4, ..., 80
        expected += static_cast<char>(255 - 2 * key[static_cast<std::size_t>(positions[i] - 1)]);

    std::string line(81, '\xFF');
    Unscramble(line, key);
    EXPECT_EQ(line, expected);
}

TEST(SaverUtilScramble, ScrambleIsTheInverseWithRandomFiller)
{
    std::string printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    for (const std::string& password : {"a"s, "Secret pass!"s, printable, std::string(81, 'x'), " \t edge \t "s}) {
        for (std::string_view key : {DefaultScrambleKey, std::string_view("k")}) {
            std::string line = Scramble(password, key);
            EXPECT_EQ(line.size(), 2 * password.size());
            EXPECT_EQ(line.find_first_of("\r\n"s + '\0'), std::string::npos) << password;
            std::string back = line;
            Unscramble(back, key);
            EXPECT_EQ(back, password);
        }
    }
    // Twelve random filler bytes make equal lines vanishingly unlikely.
    EXPECT_NE(Scramble("Secret pass!", DefaultScrambleKey), Scramble("Secret pass!", DefaultScrambleKey));
}

TEST(SaverUtilScramble, RefusesWhatNoLineCanHold)
{
    EXPECT_THROW(Scramble("a\nb", DefaultScrambleKey), Exception);
    EXPECT_THROW(Scramble("a\rb", DefaultScrambleKey), Exception);
    EXPECT_THROW(Scramble("a\0b"s, DefaultScrambleKey), Exception);
    // Under the key 'z' (122) no byte unscrambles to 0xF0: 122 + 240 > 255
    // and 122 - 240 < 0.
    EXPECT_THROW(Scramble("\xF0", "z"), Exception);
}

TEST(SaverUtilScramble, DefaultKeyIsFortyPrintableCharacters)
{
    ASSERT_EQ(DefaultScrambleKey.size(), 40u);
    for (char c : DefaultScrambleKey)
        EXPECT_TRUE(c >= ' ' && c <= '~') << int(c);
}

TEST_F(SaverUtil, ScrambleKeySettingReplacesTheBuiltInKey)
{
    EXPECT_EQ(ScrambleKey(), DefaultScrambleKey);
    WriteSettingText("ScrambleKey", "my own key");
    EXPECT_EQ(ScrambleKey(), "my own key");

    const std::string line = Scramble("hidden", "my own key");
    std::string viaSetting = line;
    Unscramble(viaSetting);
    EXPECT_EQ(viaSetting, "hidden");
    std::string viaDefault = line;
    Unscramble(viaDefault, DefaultScrambleKey);
    EXPECT_NE(viaDefault, "hidden");
}

// ---- the master-password file

TEST_F(SaverUtil, ReadMasterPasswordTakesTheFirstLine)
{
    EXPECT_EQ(ReadMasterPassword(), "");

    const std::string line = Scramble("master", DefaultScrambleKey);
    for (const std::string& file : {line + "\njunk\n", line + "\r\n", line, line + "\rmore"}) {
        WriteFile("kolvane.dll", file);
        EXPECT_EQ(ReadMasterPassword(), "master");
    }
}

TEST_F(SaverUtil, ReadMasterPasswordSurvivesBadFiles)
{
    WriteFile("kolvane.dll", "");
    EXPECT_EQ(ReadMasterPassword(), "");

    WriteFile("kolvane.dll", "\n" + Scramble("late", DefaultScrambleKey) + "\n");
    EXPECT_EQ(ReadMasterPassword(), "");

    // Longest line read: half of it comes back.
    WriteFile("kolvane.dll", std::string(MaxMasterLineLength, 'a') + "\n");
    EXPECT_EQ(ReadMasterPassword().size(), MaxMasterLineLength / 2);
    // Huge first lines give no master password at all, with or without a break.
    WriteFile("kolvane.dll", std::string(MaxMasterLineLength + 1, 'a') + "\n");
    EXPECT_EQ(ReadMasterPassword(), "");
    WriteFile("kolvane.dll", std::string(8 << 20, 'a'));
    EXPECT_EQ(ReadMasterPassword(), "");

    std::string binary(4096, '\0');
    randombytes_buf(binary.data(), binary.size());
    WriteFile("kolvane.dll", binary);
    EXPECT_LE(ReadMasterPassword().size(), MaxMasterLineLength / 2);

    fs::remove(PathOf("kolvane.dll"));
    fs::create_directory(PathOf("kolvane.dll"));
    EXPECT_EQ(ReadMasterPassword(), "");
}

// ---- the bitmap check

// A file header at Offset (with "BM" unless Mark is false) and an info header
// right after it with the given bit count.
std::string BitmapBytes(std::size_t offset, std::uint16_t bitCount, bool mark = true)
{
    std::string bytes(offset + 14 + 40, '\0');
    if (mark) {
        bytes[offset] = 'B';
        bytes[offset + 1] = 'M';
    }
    bytes[offset + 14] = 40;
    bytes[offset + 14 + 14] = static_cast<char>(bitCount & 0xFF);
    bytes[offset + 14 + 15] = static_cast<char>(bitCount >> 8);
    return bytes;
}

TEST_F(SaverUtil, IsBitmap8BitsJudgesTheBitCount)
{
    struct Case {
        std::uint16_t bits;
        bool expected;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{4, true}, Case{8, true}, Case{16, false},
                          Case{24, false}, Case{32, false}, Case{0x0108, false}}) {
        WriteFile("pic.bmp", BitmapBytes(0, c.bits));
        EXPECT_EQ(IsBitmap8Bits(PathOf("pic.bmp")), c.expected) << c.bits;
    }
}

TEST_F(SaverUtil, IsBitmap8BitsFindsTheMarkAtOffset12)
{
    // Judged by the header at 26: its bit count stands at 40, while the one a
    // header at 14 would give stands at 28.
    std::string bytes = BitmapBytes(12, 24);
    bytes[28] = 4;
    WriteFile("pic.bmp", bytes);
    EXPECT_FALSE(IsBitmap8Bits(PathOf("pic.bmp")));

    bytes = BitmapBytes(12, 4);
    bytes[28] = 24;
    WriteFile("pic.bmp", bytes);
    EXPECT_TRUE(IsBitmap8Bits(PathOf("pic.bmp")));
}

TEST_F(SaverUtil, IsBitmap8BitsRejectsWhatIsNoBitmap)
{
    const std::string full = BitmapBytes(0, 8);
    for (const std::string& bytes :
         {"This is a text file, not a picture at all.\nSecond line.\n"s, ""s, "BM"s, full.substr(0, 14 + 39),
          BitmapBytes(12, 8).substr(0, 26 + 39), BitmapBytes(0, 8, false), BitmapBytes(6, 8)}) {
        WriteFile("pic.bmp", bytes);
        try {
            IsBitmap8Bits(PathOf("pic.bmp"));
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "IsBitmap8Bits: Invalid bitmap format");
        }
    }
}

TEST_F(SaverUtil, IsBitmap8BitsCannotOpenMissingFilesOrDirectories)
{
    EXPECT_THROW(IsBitmap8Bits(PathOf("missing.bmp")), EFOpenError);
    EXPECT_THROW(IsBitmap8Bits(home_.string()), EFOpenError);
}

// ---- settings access

TEST_F(SaverUtil, BooleanSettingsReadAsIntegers)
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

TEST_F(SaverUtil, SettingsGoToTheirSection)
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

// ---- the stored password form

TEST_F(SaverUtil, HashRoundTripsThroughTheSettingsFile)
{
    const std::string stored = HashPassword("Geheim 42");
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(stored.find("Geheim"), std::string::npos);
    WriteSettingText("PWD", stored);

    const std::string read = ReadSettingText("PWD", "");
    EXPECT_EQ(read, stored);
    EXPECT_TRUE(PasswordMatches(read, "Geheim 42"));
    for (const char* wrong : {"geheim 42", "GEHEIM 42", "Geheim 4", "Geheim 42 ", " Geheim 42", ""})
        EXPECT_FALSE(PasswordMatches(read, wrong)) << wrong;
}

TEST(SaverUtilPassword, SamePasswordGetsDifferentSalts)
{
    const std::string a = HashPassword("same");
    const std::string b = HashPassword("same");
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordMatches(a, "same"));
    EXPECT_TRUE(PasswordMatches(b, "same"));
}

TEST(SaverUtilPassword, EmptyMatchesOnlyEmpty)
{
    EXPECT_EQ(HashPassword(""), "");
    EXPECT_TRUE(PasswordMatches("", ""));
    EXPECT_FALSE(PasswordMatches("", "x"));
    EXPECT_FALSE(PasswordMatches(HashPassword("x"), ""));
}

TEST(SaverUtilPassword, CallersKeepTheirOwnText)
{
    const std::string stored = HashPassword("keep");
    std::string typed = "keep";
    EXPECT_TRUE(PasswordMatches(stored, typed));
    EXPECT_EQ(typed, "keep");
}

std::string HashWith(int (*hash)(char*, const char*, unsigned long long, unsigned long long, size_t),
                     const std::string& password, unsigned long long ops, std::size_t mem)
{
    std::array<char, crypto_pwhash_STRBYTES> out{};
    EXPECT_EQ(hash(out.data(), password.data(), password.size(), ops, mem), 0);
    return out.data();
}

TEST(SaverUtilPassword, StoredFormsWithinTheLimitsMatch)
{
    ASSERT_GE(sodium_init(), 0);
    // Cheaper than what HashPassword writes, but well formed.
    EXPECT_TRUE(PasswordMatches(HashWith(crypto_pwhash_argon2id_str, "pw", 3, 8 * 1024), "pw"));
}

TEST(SaverUtilPassword, ForeignOrOverLimitFormsNeverMatch)
{
    ASSERT_GE(sodium_init(), 0);
    // Genuine digests of "pw" that the library itself would accept.
    const std::string overTime = HashWith(crypto_pwhash_argon2id_str, "pw", 5, 8 * 1024);
    const std::string overMemory =
        HashWith(crypto_pwhash_argon2id_str, "pw", 1, crypto_pwhash_MEMLIMIT_INTERACTIVE + 1024 * 1024);
    const std::string argon2i = HashWith(crypto_pwhash_argon2i_str, "pw", 3, 8 * 1024);
    ASSERT_EQ(crypto_pwhash_str_verify(overTime.c_str(), "pw", 2), 0);
    ASSERT_EQ(crypto_pwhash_str_verify(argon2i.c_str(), "pw", 2), 0);
    EXPECT_FALSE(PasswordMatches(overTime, "pw"));
    EXPECT_FALSE(PasswordMatches(overMemory, "pw"));
    EXPECT_FALSE(PasswordMatches(argon2i, "pw"));
}

TEST(SaverUtilPassword, MalformedFormsNeverMatch)
{
    const std::string good = HashPassword("pw");
    ASSERT_TRUE(PasswordMatches(good, "pw"));
    std::string badSalt = good;
    badSalt[good.rfind('$') - 1] = '!';
    std::string leadingZero = good;
    leadingZero.replace(leadingZero.find("m=") + 2, 0, "0");
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find("v=19"), 4, "v=16");
    std::string twoLanes = good;
    twoLanes.replace(twoLanes.find("p=1"), 3, "p=2");
    for (const std::string& bad :
         {"pw"s, "x"s, "$argon2id$"s, good.substr(0, good.size() - 1), good + "A", " " + good, good + "\n", badSalt,
          leadingZero, otherVersion, twoLanes, "$argon2id$v=19$m=99999999999999999999999,t=2,p=1$"s,
          std::string(4096, '$'), good.substr(0, 20) + '\0' + good.substr(21)}) {
        EXPECT_FALSE(PasswordMatches(bad, "pw")) << bad;
    }
}

TEST(SaverUtilPassword, WipeTextKeepsThePrefix)
{
    std::string text = "secret text";
    WipeText(text, 6);
    EXPECT_EQ(text, "secret");
    WipeText(text);
    EXPECT_EQ(text, "");
    WipeText(text, 5);
    EXPECT_EQ(text, "");
}

} // namespace
