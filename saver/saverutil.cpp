#include "saver/saverutil.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"
#include "platform/system/IniFile.h"
#include "platform/system/SmallFile.h"
#include "platform/system/SystemDirectory.h"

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

void InitSodium()
{
    static std::once_flag once;
    static int result = -1;
    std::call_once(once, [] { result = sodium_init(); });
    if (result < 0)
        throw Exception("The password library could not start");
}

TIniFile Settings()
{
    return TIniFile(SettingsFileName);
}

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

bool IsLineBreakOrNul(std::uint8_t c)
{
    return c == 0 || c == '\n' || c == '\r';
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

bool EndsWithStr(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string ChooseStr(bool flag, std::string_view a, std::string_view b)
{
    return std::string(flag ? a : b);
}

std::string AppendIfMissing(std::string_view text, std::string_view suffix)
{
    return ChooseStr(EndsWithStr(text, suffix), text, std::string(text) + std::string(suffix));
}

std::string PasswordFilePath()
{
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
    int d = (uc ^ uk) - uk;
    if (d >= 0)
        return static_cast<std::uint8_t>(d);
    return static_cast<std::uint8_t>((256 - d) & 0xFF);
}

void Unscramble(std::string& s, std::string_view key)
{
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
    WipeText(s, kept);
}

void Unscramble(std::string& s)
{
    Unscramble(s, ScrambleKey());
}

std::string Scramble(std::string_view password, std::string_view key)
{
    InitSodium();
    if (key.empty())
        key = DefaultScrambleKey;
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
        const int k = static_cast<std::uint8_t>(key[(2 * j + 2) % key.size()]);
        std::array<std::uint8_t, 2> choices{};
        std::size_t count = 0;
        for (int sum : {k + p, k - p}) {
            if (sum < 0 || sum > 255)
                continue;
            auto c = static_cast<std::uint8_t>(sum ^ k);
            if (!IsLineBreakOrNul(c) && (count == 0 || choices[0] != c))
                choices[count++] = c;
        }
        if (count == 0) {
            WipeText(line);
            throw Exception(FormatMessage("Scramble: character %s of the password cannot be stored under this key",
                                          {std::to_string(j + 1)}));
        }
        line += static_cast<char>(choices[count == 1 ? 0 : randombytes_uniform(2)]);
    }
    return line;
}

std::string ReadMasterPassword()
{
    std::string result;
    if (TSmallFile::Read(PasswordFilePath(), MaxMasterLineLength + 1, result) != TSmallFileRead::sfOk)
        return {};
    std::size_t end = result.find_first_of("\r\n");
    if (end == std::string::npos && result.size() > MaxMasterLineLength)
        end = 0; // no line end within the limit: not a master-password line
    if (end != std::string::npos)
        WipeText(result, end);
    Unscramble(result);
    return result;
}

bool IsBitmap8Bits(const std::string& fileName)
{
    const Exception invalid("IsBitmap8Bits: Invalid bitmap format");
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    std::array<std::uint8_t, 14> fileHeader{};
    auto hasMark = [&] { return fileHeader[0] == 'B' && fileHeader[1] == 'M'; };
    if (stream.Read(fileHeader.data(), fileHeader.size()) != static_cast<std::int64_t>(fileHeader.size()) ||
        !hasMark()) {
        // Some files carry the header 12 bytes in.
        stream.SetPosition(12);
        fileHeader.fill(0);
        if (stream.Read(fileHeader.data(), fileHeader.size()) != static_cast<std::int64_t>(fileHeader.size()) ||
            !hasMark())
            throw invalid;
    }
    std::array<std::uint8_t, 40> infoHeader{};
    if (stream.Read(infoHeader.data(), infoHeader.size()) != static_cast<std::int64_t>(infoHeader.size()))
        throw invalid;
    unsigned bitCount = infoHeader[14] | (infoHeader[15] << 8);
    return bitCount <= 8;
}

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

bool PasswordMatches(std::string_view stored, std::string typed)
{
    bool matches = false;
    if (stored.empty()) {
        matches = typed.empty();
    } else if (stored.size() < crypto_pwhash_STRBYTES && IsAcceptableStoredForm(stored)) {
        InitSodium();
        // The verifier wants a terminated string; the form is short and checked.
        std::array<char, crypto_pwhash_STRBYTES> form{};
        std::memcpy(form.data(), stored.data(), stored.size());
        matches = crypto_pwhash_str_verify(form.data(), typed.data(), typed.size()) == 0;
    }
    WipeText(typed);
    return matches;
}

void WipeText(std::string& text, std::size_t keep)
{
    keep = std::min(keep, text.size());
    // Growing to the capacity never reallocates, so the whole buffer the
    // text has used is overwritten before it is shortened.
    text.resize(text.capacity());
    sodium_memzero(text.data() + keep, text.size() - keep);
    text.resize(keep);
}
