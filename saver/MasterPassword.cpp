/*
 * Stores, reads and checks the master password kept on the first line of a text file in the system
 * directory. The line hides each password byte at an even position, after a random filler byte,
 * encoded against a key byte so that UnscrambleChar gives it back. Scramble builds such a line,
 * and Unscramble, which ReadMasterPassword uses, undoes it in place. MasterPasswordMatches
 * compares a typed password with the stored one through their digests. On the failure paths the
 * buffers that held password bytes are wiped, and the digests are zeroed after comparison.
 */
#include "saver/MasterPassword.h"

#include <sodium.h>

#include <algorithm>
#include <array>

#include "platform/classes/Exceptions.h"
#include "platform/system/SmallFile.h"
#include "platform/system/SystemDirectory.h"
#include "saver/SecretText.h"
#include "saver/Settings.h"
#include "saver/saverutil.h"

namespace {

bool IsLineBreakOrNul(std::uint8_t c)
{
    // These bytes must never appear in a stored line: ReadMasterPassword cuts the line at the
    // first CR or LF.
    return c == 0 || c == '\n' || c == '\r';
}

} // namespace

std::string PasswordFilePath()
{
    // Adds the separator only when the directory path lacks one, so the path never gets a doubled
    // slash.
    return AppendIfMissing(TSystemDirectory::Path(), "/") + std::string(MasterPasswordFileName);
}

std::string ScrambleKey()
{
    std::string key = ReadSettingText("ScrambleKey", "");
    return key.empty() ? std::string(DefaultScrambleKey) : key;
}

std::uint8_t UnscrambleChar(char c, char k)
{
    int uc = static_cast<std::uint8_t>(c);
    int uk = static_cast<std::uint8_t>(k);
    // Gives |(c xor k) - k|. For example, c=10, k=3 gives 9-3=6. For c=1, k=3 it gives 2-3=-1, and
    // the next step turns that into 257 & 0xFF = 1.
    int d = (uc ^ uk) - uk;
    if (d >= 0)
        return static_cast<std::uint8_t>(d);
    return static_cast<std::uint8_t>((256 - d) & 0xFF);
}

void Unscramble(std::string& s, std::string_view key)
{
    // An empty key would make the modulo below divide by zero.
    if (key.empty())
        key = DefaultScrambleKey;
    // Position i (from 1) pairs with key position (i mod L) + 1, which is the
    // index i mod L counted from 0; only the even positions carry the text.
    std::size_t kept = 0;
    for (std::size_t i = 1; i <= s.size(); ++i) {
        std::uint8_t plain = UnscrambleChar(s[i - 1], key[i % key.size()]);
        if (i % 2 == 0)
            s[kept++] = static_cast<char>(plain);
    }
    // Shrinks the string to the kept bytes, so only the hidden password is left.
    WipeText(s, kept);
}

void Unscramble(std::string& s)
{
    Unscramble(s, ScrambleKey());
}

std::string Scramble(std::string_view password, std::string_view key)
{
    // Sodium is initialised before randombytes_uniform is called.
    InitSodium();
    if (key.empty())
        key = DefaultScrambleKey;
    // Checked before anything is built, so a refused password leaves no partial line behind.
    if (password.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw Exception("Scramble: a password cannot hold a line break or NUL");
    std::string line;
    line.reserve(password.size() * 2);
    for (std::size_t j = 0; j < password.size(); ++j) {
        // The filler at the odd position is dropped by Unscramble, so any
        // byte that keeps the line one line will do.
        std::uint8_t filler = 0;
        do
            filler = static_cast<std::uint8_t>(randombytes_uniform(256));
        while (IsLineBreakOrNul(filler));
        line += static_cast<char>(filler);

        // UnscrambleChar(c, k) = |(c xor k) - k|: p comes from c = (k + p) xor k
        // or from c = (k - p) xor k, where those stay within a byte.
        const int p = static_cast<std::uint8_t>(password[j]);
        // Password byte j ends up at position 2j+2 counted from 1, and Unscramble pairs that
        // position with key index (2j+2) mod L.
        const int k = static_cast<std::uint8_t>(key[(2 * j + 2) % key.size()]);
        std::array<std::uint8_t, 2> choices{};
        std::size_t count = 0;
        // For example, with k=100 and p=65 the sums 165 and 35 give c=193 and c=71, and both
        // unscramble back to 65. With k=128 and p=200 both sums fall outside a byte, so there is
        // no choice.
        for (int sum : {k + p, k - p}) {
            if (sum < 0 || sum > 255)
                continue;
            auto c = static_cast<std::uint8_t>(sum ^ k);
            // A duplicate is skipped so that, when both sums give the same byte, the random pick
            // below does not favour it.
            if (!IsLineBreakOrNul(c) && (count == 0 || choices[0] != c))
                choices[count++] = c;
        }
        if (count == 0) {
            // The partial line already holds encoded password bytes.
            WipeText(line);
            throw Exception(FormatMessage("Scramble: character %s of the password cannot be stored under this key",
                                          {std::to_string(j + 1)}));
        }
        // When both encodings are allowed, one is picked at random, so the same password can give
        // different lines.
        line += static_cast<char>(choices[count == 1 ? 0 : randombytes_uniform(2)]);
    }
    return line;
}

std::string ReadMasterPassword()
{
    std::string result;
    if (TSmallFile::ReadPrivate(PasswordFilePath(), MaxMasterFileSize, result) != TSmallFileRead::sfOk) {
        WipeText(result);
        return {};
    }
    std::size_t end = std::min(result.find_first_of("\r\n"), result.size());
    // A first line that is too long yields an empty result rather than a truncated password.
    if (end > MaxMasterLineLength)
        end = 0; // not a master-password line
    WipeText(result, end);
    Unscramble(result);
    return result;
}

bool MasterPasswordMatches(std::string_view master, std::string_view typed)
{
    if (master.empty())
        return false;
    InitSodium();
    std::array<unsigned char, crypto_generichash_BYTES> masterDigest{};
    std::array<unsigned char, crypto_generichash_BYTES> typedDigest{};
    crypto_generichash(masterDigest.data(), masterDigest.size(), reinterpret_cast<const unsigned char*>(master.data()),
                       master.size(), nullptr, 0);
    crypto_generichash(typedDigest.data(), typedDigest.size(), reinterpret_cast<const unsigned char*>(typed.data()),
                       typed.size(), nullptr, 0);
    // sodium_memcmp takes the same time wherever the digests differ, and the fixed digest length
    // hides the passwords' lengths.
    bool matches = sodium_memcmp(masterDigest.data(), typedDigest.data(), masterDigest.size()) == 0;
    sodium_memzero(masterDigest.data(), masterDigest.size());
    sodium_memzero(typedDigest.data(), typedDigest.size());
    return matches;
}
