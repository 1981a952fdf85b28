/*
 * Tests TProfileText, which finds and sets values in the raw bytes of an INI-style profile. A
 * table of texts checks Find's rules on case, blanks, quotes, comments, duplicates, repeated
 * sections, BOM, CRLF and binary bytes. Set is checked for changing only the value on its line,
 * for where it adds missing keys and sections, and for writing values that read back exactly. It
 * must also refuse entries that would change how the file parses, leaving Bytes equal to the
 * original.
 */
#include "platform/system/ProfileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One Find case: a label for messages, the whole text, the section and key to look up, and the
// expected value, or nullopt when nothing should be found.
struct FindCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

class ProfileTextFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(ProfileTextFind, FollowsTheProfileRules)
{
    const FindCase& c = GetParam();
    // The whole optional is compared, so a key that is not found stays distinct from one whose
    // value is empty.
    EXPECT_EQ(TProfileText(c.text).Find(c.section, c.key), c.expected) << c.what;
}

using namespace std::string_literals;

// The cases show Find's rules. Comments count after leading blanks. Within a section the first
// matching key wins, and a later repeat of the section is searched when the first lacks the key.
// Keys above every section are never found. Quotes are removed only when the same kind opens and
// closes a value of two or more characters. The s literals keep NUL bytes inside the strings.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileTextFind,
    ::testing::Values(
        FindCase{"plain", "[S]\nk=v\n", "S", "k", "v"},
        FindCase{"section and key ignore case", "[screensaver.KOLVANE]\nPwd=x\n", "ScreenSaver.Kolvane", "PWD", "x"},
        FindCase{"blanks around key and value", "[S]\n \t k \t=  v v \t\n", "S", "k", "v v"},
        FindCase{"blanks inside the brackets", "[ S ]\nk=v\n", "S", "k", "v"},
        FindCase{"double quotes removed", "[S]\nk=\"  a b \"\n", "S", "k", "  a b "},
        FindCase{"single quotes removed", "[S]\nk='x'\n", "S", "k", "x"},
        FindCase{"unmatched quotes kept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        FindCase{"a lone quote kept", "[S]\nk=\"\n", "S", "k", "\""},
        FindCase{"empty value", "[S]\nk=\n", "S", "k", ""},
        FindCase{"value holding '='", "[S]\nk=a=b\n", "S", "k", "a=b"},
        FindCase{"comment line", "[S]\n;k=v\n", "S", "k", std::nullopt},
        FindCase{"indented comment line", "[S]\n  ;k=v\nk=w\n", "S", "k", "w"},
        FindCase{"first of duplicate keys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        FindCase{"key in a repeated section", "[S]\na=1\n[T]\nk=9\n[s]\nk=2\n", "S", "k", "2"},
        FindCase{"key of another section", "[T]\nk=v\n", "S", "k", std::nullopt},
        FindCase{"key above every section", "k=v\n[S]\n", "S", "k", std::nullopt},
        FindCase{"line without '='", "[S]\nk\nk=v\n", "S", "k", "v"},
        FindCase{"byte-order mark and CRLF", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "v"},
        FindCase{"no final line break", "[S]\nk=v", "S", "k", "v"},
        FindCase{"binary bytes kept", "\xFF\x00\n[S]\nk=\x01\x00z\xFE\n"s, "S", "k", "\x01\x00z\xFE"s},
        FindCase{"empty text", "", "S", "k", std::nullopt}));

TEST(ProfileTextSet, ChangesOnlyTheValueOfItsLine)
{
    const std::string before = "\xEF\xBB\xBF; settings\r\n[Other]\r\nPWD=keep\r\n\r\n[ScreenSaver.Kolvane]\r\n"
                               "  pwd = old value \r\nUserImage=/a b\r\n";
    TProfileText text(before);
    // Only the text after '=' is replaced. The key's own spelling and the blanks before '=' stay,
    // and the old value's trailing blank goes. The BOM, the comment, the other section's PWD and
    // every CRLF are untouched.
    ASSERT_TRUE(text.Set("ScreenSaver.Kolvane", "PWD", "new"));
    EXPECT_EQ(text.Bytes(), "\xEF\xBB\xBF; settings\r\n[Other]\r\nPWD=keep\r\n\r\n[ScreenSaver.Kolvane]\r\n"
                            "  pwd =new\r\nUserImage=/a b\r\n");
}

struct SetCase {
    const char* what;
    std::string before;
    std::string after;
};

class ProfileTextAppend : public ::testing::TestWithParam<SetCase> {};

TEST_P(ProfileTextAppend, AddsWhatIsMissing)
{
    // Each case runs Set with S, k and v on the before text, then checks the exact bytes and that
    // Find reads v back.
    const SetCase& c = GetParam();
    TProfileText text(c.before);
    ASSERT_TRUE(text.Set("S", "k", "v")) << c.what;
    EXPECT_EQ(text.Bytes(), c.after) << c.what;
    EXPECT_EQ(text.Find("S", "k"), "v") << c.what;
}

// A missing section is appended at the end, and a line break is first supplied if the file lacks a
// final one. A missing key goes after the last entry of the first matching section, above any
// blank line. The new lines take the line ending the cases show for each file. No final break is
// added when the file ended inside the target section without one.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileTextAppend,
    ::testing::Values(SetCase{"empty file", "", "[S]\nk=v\n"},
                      SetCase{"section missing", "[T]\na=1\n", "[T]\na=1\n[S]\nk=v\n"},
                      SetCase{"section missing, no final line break", "[T]\na=1", "[T]\na=1\n[S]\nk=v\n"},
                      SetCase{"CRLF file keeps CRLF", "[T]\r\na=1\r\n", "[T]\r\na=1\r\n[S]\r\nk=v\r\n"},
                      SetCase{"key goes above the blank line", "[S]\na=1\n\n[T]\nb=2\n", "[S]\na=1\nk=v\n\n[T]\nb=2\n"},
                      SetCase{"into the first of repeated sections", "[S]\na=1\n[S]\nb=2\n",
                              "[S]\na=1\nk=v\n[S]\nb=2\n"},
                      SetCase{"section is the last line", "[S]", "[S]\nk=v"},
                      SetCase{"last key without line break", "[S]\na=1", "[S]\na=1\nk=v"},
                      SetCase{"last key ending in a lone CR", "[S]\r\na=\"1\r", "[S]\r\na=\"1\r\nk=v"},
                      SetCase{"other section ending in a lone CR", "[T]\na=1\r", "[T]\na=1\r\n[S]\nk=v\n"}));

TEST(ProfileTextSet, ValuesComeBackExactly)
{
    // Written bare, each of these values would be altered by the reader's trimming or quote
    // stripping. Set must write them so that Find returns them unchanged, the empty value
    // included.
    for (const std::string value : {" lead", "trail ", "\"quoted\"", "'x'", "\t", "plain", ""}) {
        TProfileText text("[S]\nk=old\n");
        ASSERT_TRUE(text.Set("S", "k", value));
        EXPECT_EQ(text.Find("S", "k"), value) << text.Bytes();
    }
}

TEST(ProfileTextSet, RefusesEntriesThatWouldBreakTheFile)
{
    using namespace std::string_literals;
    const std::string before = "[S]\nk=1\n";
    struct Bad {
        std::string section, key, value;
    };
    // These entries would change how the file parses: a line break, CR or NUL in any part, an
    // empty key, '=' in a key, a leading ';' or '[' in a key, or ']' in a section. Set returns
    // false and Bytes stays as before.
    for (const Bad& bad : {Bad{"S", "k", "x\nPWD="}, Bad{"S", "k", "x\ry"}, Bad{"S", "k", "x\0y"s},
                           Bad{"S\n", "k", "v"}, Bad{"S", "k\n", "v"}, Bad{"S", "", "v"}, Bad{"S", "a=b", "v"},
                           Bad{"S", ";k", "v"}, Bad{"S", "[k", "v"}, Bad{"S]", "k", "v"}}) {
        TProfileText text(before);
        EXPECT_FALSE(text.Set(bad.section, bad.key, bad.value)) << bad.section << "/" << bad.key;
        EXPECT_EQ(text.Bytes(), before);
    }
}

} // namespace
