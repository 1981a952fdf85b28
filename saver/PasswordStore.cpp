#include "saver/PasswordStore.h"

#include <sodium.h>

#include <array>
#include <cstring>

#include "platform/classes/Exceptions.h"
#include "saver/SecretText.h"

namespace {

// The stored password form is only ever written with these limits, so a
// stored form that asks for more is not ours: checking it would let a
// hostile settings file make the saver spend gigabytes and minutes.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
constexpr unsigned long long kMaxTimeCost = 4;
constexpr unsigned long long kMaxMemoryKiB = kMemLimit / 1024;
constexpr std::size_t kSaltChars = 22; // 16 bytes, base64 without padding
constexpr std::size_t kDigestChars = 43; // 32 bytes

// Reads a decimal parameter without leading zeros, at most Max.
bool TakeNumber(std::string_view& s, unsigned long long max, unsigned long long& value)
{
    std::size_t digits = 0;
    value = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') {
        value = value * 10 + static_cast<unsigned>(s[digits] - '0');
        if (value > max)
            return false;
        ++digits;
    }
    if (digits == 0 || (digits > 1 && s[0] == '0'))
        return false;
    s.remove_prefix(digits);
    return true;
}

bool TakePrefix(std::string_view& s, std::string_view prefix)
{
    if (s.substr(0, prefix.size()) != prefix)
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool TakeBase64(std::string_view& s, std::size_t count)
{
    if (s.size() < count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        char c = s[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok)
            return false;
    }
    s.remove_prefix(count);
    return true;
}

// True for exactly the form HashPassword writes, within the caps above:
// "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<digest>".
bool IsAcceptableStoredForm(std::string_view s)
{
    unsigned long long memory = 0;
    unsigned long long time = 0;
    unsigned long long lanes = 0;
    return TakePrefix(s, "$argon2id$v=19$m=") && TakeNumber(s, kMaxMemoryKiB, memory) && TakePrefix(s, ",t=") &&
           TakeNumber(s, kMaxTimeCost, time) && TakePrefix(s, ",p=") && TakeNumber(s, 1, lanes) && lanes == 1 &&
           TakePrefix(s, "$") && TakeBase64(s, kSaltChars) && TakePrefix(s, "$") && TakeBase64(s, kDigestChars) &&
           s.empty();
}

} // namespace

std::string HashPassword(std::string_view password)
{
    if (password.empty())
        return {};
    InitSodium();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(), kOpsLimit, kMemLimit) != 0)
        throw Exception("HashPassword: out of memory");
    std::string stored(out.data());
    sodium_memzero(out.data(), out.size());
    return stored;
}

bool PasswordMatches(std::string_view stored, std::string_view typed)
{
    if (stored.empty())
        return typed.empty();
    if (stored.size() >= crypto_pwhash_STRBYTES || !IsAcceptableStoredForm(stored))
        return false;
    InitSodium();
    // The verifier wants a terminated string; the form is short and checked.
    std::array<char, crypto_pwhash_STRBYTES> form{};
    std::memcpy(form.data(), stored.data(), stored.size());
    return crypto_pwhash_str_verify(form.data(), typed.data(), typed.size()) == 0;
}
