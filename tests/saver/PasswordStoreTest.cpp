/*
 * Tests the stored password form kept under the PWD setting. HashPassword turns a password into a
 * libsodium Argon2id string with a fresh salt, or into "" for an empty password, and
 * PasswordMatches checks typed text against that form. HashWith builds stored forms directly
 * through libsodium. With it the later tests show that PasswordMatches accepts well-formed
 * Argon2id strings within its cost limits. Foreign, over-limit or malformed forms are refused,
 * even ones the library's own verify accepts.
 */
#include "saver/PasswordStore.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <filesystem>

#include "saver/Settings.h"
#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class PasswordStore : public TempHome {};

// ---- the stored password form

TEST_F(PasswordStore, HashRoundTripsThroughTheSettingsFile)
{
    const std::string stored = HashPassword("Geheim 42");
    // The stored form begins with "$argon2id$" and does not contain the plain text.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(stored.find("Geheim"), std::string::npos);
    WriteSettingText("PWD", stored);

    const std::string read = ReadSettingText("PWD", "");
    EXPECT_EQ(read, stored);
    EXPECT_TRUE(PasswordMatches(read, "Geheim 42"));
    // Case, a missing or extra character, surrounding spaces and empty text all fail.
    for (const char* wrong : {"geheim 42", "GEHEIM 42", "Geheim 4", "Geheim 42 ", " Geheim 42", ""})
        EXPECT_FALSE(PasswordMatches(read, wrong)) << wrong;
}

TEST(PasswordStoreForm, SamePasswordGetsDifferentSalts)
{
    const std::string a = HashPassword("same");
    const std::string b = HashPassword("same");
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordMatches(a, "same"));
    EXPECT_TRUE(PasswordMatches(b, "same"));
}

TEST(PasswordStoreForm, EmptyMatchesOnlyEmpty)
{
    // An empty password is stored as "", and that form matches only empty typed text.
    EXPECT_EQ(HashPassword(""), "");
    EXPECT_TRUE(PasswordMatches("", ""));
    EXPECT_FALSE(PasswordMatches("", "x"));
    EXPECT_FALSE(PasswordMatches(HashPassword("x"), ""));
}

TEST(PasswordStoreForm, CallersKeepTheirOwnText)
{
    const std::string stored = HashPassword("keep");
    std::string typed = "keep";
    EXPECT_TRUE(PasswordMatches(stored, typed));
    EXPECT_EQ(typed, "keep");
}

// Runs the given libsodium str function into a zero-filled buffer of crypto_pwhash_STRBYTES, with
// mem given in bytes. The string returned ends at the NUL the library writes.
std::string HashWith(int (*hash)(char*, const char*, unsigned long long, unsigned long long, size_t),
                     const std::string& password, unsigned long long ops, std::size_t mem)
{
    std::array<char, crypto_pwhash_STRBYTES> out{};
    EXPECT_EQ(hash(out.data(), password.data(), password.size(), ops, mem), 0);
    return out.data();
}

TEST(PasswordStoreForm, StoredFormsWithinTheLimitsMatch)
{
    // sodium_init returns 0, or 1 when already initialised, and -1 on failure. It must succeed
    // before libsodium is called directly.
    ASSERT_GE(sodium_init(), 0);
    // Cheaper than what HashPassword writes, but well formed.
    EXPECT_TRUE(PasswordMatches(HashWith(crypto_pwhash_argon2id_str, "pw", 3, 8 * 1024), "pw"));
}

TEST(PasswordStoreForm, ForeignOrOverLimitFormsNeverMatch)
{
    ASSERT_GE(sodium_init(), 0);
    // Genuine digests of "pw" that the library itself would accept.
    const std::string overTime = HashWith(crypto_pwhash_argon2id_str, "pw", 5, 8 * 1024);
    const std::string overMemory =
        HashWith(crypto_pwhash_argon2id_str, "pw", 1, crypto_pwhash_MEMLIMIT_INTERACTIVE + 1024 * 1024);
    const std::string argon2i = HashWith(crypto_pwhash_argon2i_str, "pw", 3, 8 * 1024);
    // libsodium's verify reads the costs from the string and accepts both forms. Their refusal
    // below therefore comes from PasswordMatches' own rules.
    ASSERT_EQ(crypto_pwhash_str_verify(overTime.c_str(), "pw", 2), 0);
    ASSERT_EQ(crypto_pwhash_str_verify(argon2i.c_str(), "pw", 2), 0);
    EXPECT_FALSE(PasswordMatches(overTime, "pw"));
    EXPECT_FALSE(PasswordMatches(overMemory, "pw"));
    EXPECT_FALSE(PasswordMatches(argon2i, "pw"));
}

TEST(PasswordStoreForm, MalformedFormsNeverMatch)
{
    const std::string good = HashPassword("pw");
    ASSERT_TRUE(PasswordMatches(good, "pw"));
    std::string badSalt = good;
    // This swaps the last salt character for '!', which is not a base64 character.
    badSalt[good.rfind('$') - 1] = '!';
    std::string leadingZero = good;
    // This puts a leading zero before the m= value.
    leadingZero.replace(leadingZero.find("m=") + 2, 0, "0");
    std::string otherVersion = good;
    // This changes the version field from 19 to 16.
    otherVersion.replace(otherVersion.find("v=19"), 4, "v=16");
    std::string twoLanes = good;
    // This changes the lane count from 1 to 2.
    twoLanes.replace(twoLanes.find("p=1"), 3, "p=2");
    for (const std::string& bad :
         {"pw"s, "x"s, "$argon2id$"s, good.substr(0, good.size() - 1), good + "A", " " + good, good + "\n", badSalt,
          leadingZero, otherVersion, twoLanes, "$argon2id$v=19$m=99999999999999999999999,t=2,p=1$"s,
          std::string(4096, '$'), good.substr(0, 20) + '\0' + good.substr(21)}) {
        // The cases also include an m value too large for any integer, 4096 dollar signs and a NUL
        // in place of the 21st character.
        EXPECT_FALSE(PasswordMatches(bad, "pw")) << bad;
    }
}

} // namespace
