/*
 * Answers reads of 32-bit values from a REGEDIT4 text held in memory. The constructor decides once
 * whether the text is valid. OpenKey then finds a key header and records where that key's body
 * starts, and ReadInteger scans from there to the next header for the named value. Load reads the
 * file through TSmallFile::ReadPrivate, whose failures leave the text empty and so invalid.
 */
#include "platform/system/RegistryFile.h"

#include <charconv>

#include "platform/system/AsciiText.h"
#include "platform/system/SmallFile.h"
#include "platform/system/SystemDirectory.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER\\";

// Yields the lines of Text from offset Pos, without their CR/LF.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line)
{
    if (pos >= text.size())
        return false;
    std::size_t lf = text.find('\n', pos);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    pos = lf == std::string_view::npos ? text.size() : lf + 1;
    return true;
}

std::string_view WithoutTrailingBackslashes(std::string_view key)
{
    while (!key.empty() && key.back() == '\\')
        key.remove_suffix(1);
    return key;
}

// The quoted value name at the start of Line, with \" and \\ unescaped;
// Rest receives what follows the closing quote. False for anything else.
bool QuotedName(std::string_view line, std::string& name, std::string_view& rest)
{
    if (line.empty() || line.front() != '"')
        return false;
    name.clear();
    for (std::size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        // A backslash takes the next character literally, so "A\"B" yields A"B. A name with no
        // closing quote is rejected.
        if (c == '\\' && i + 1 < line.size()) {
            name += line[++i];
        } else if (c == '"') {
            rest = line.substr(i + 1);
            return true;
        } else {
            name += c;
        }
    }
    return false;
}

TRegistryRead ParseDword(std::string_view data, std::int32_t& value)
{
    constexpr std::string_view kDword = "dword:";
    // Requires at least one hex digit and at most eight, so the number fits 32 bits. For example,
    // "dword:0000001f" gives 31, while "dword:" alone or nine digits read as another type.
    if (data.size() <= kDword.size() || !SameTextAscii(data.substr(0, kDword.size()), kDword))
        return TRegistryRead::rrOtherType;
    std::string_view digits = data.substr(kDword.size());
    if (digits.size() > 8)
        return TRegistryRead::rrOtherType;
    std::uint32_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    if (error != std::errc() || end != digits.data() + digits.size())
        return TRegistryRead::rrOtherType;
    // Values above 7fffffff come out negative; ffffffff gives -1.
    value = static_cast<std::int32_t>(number);
    return TRegistryRead::rrOk;
}

} // namespace

TRegistryFile::TRegistryFile(std::string text) : text_(std::move(text))
{
    std::string_view view = text_;
    std::size_t pos = view.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    std::string_view line;
    while (NextLine(view, pos, line)) {
        line = TrimBlanks(line);
        if (line.empty())
            continue;
        // Only the first non-blank line counts, and after trimming it must be exactly REGEDIT4.
        valid_ = line == "REGEDIT4";
        break;
    }
}

TRegistryFile TRegistryFile::Load(std::string_view fileName, std::string* problem)
{
    std::string bytes;
    // The result is not checked because every failure leaves Bytes empty, which the constructor
    // treats as invalid.
    TSmallFile::ReadPrivate(TSystemDirectory::Resolve(fileName), MaxFileSize, bytes, problem);
    return TRegistryFile(std::move(bytes));
}

bool TRegistryFile::OpenKey(std::string_view key)
{
    CloseKey();
    if (!valid_)
        return false;
    // Trailing backslashes are dropped on both sides, so "Software\X\" matches
    // "[HKEY_CURRENT_USER\Software\X]". The first matching header wins.
    const std::string wanted = std::string(kRoot) + std::string(WithoutTrailingBackslashes(key));
    std::string_view view = text_;
    std::size_t pos = 0;
    std::string_view line;
    while (NextLine(view, pos, line)) {
        line = TrimBlanks(line);
        if (line.size() < 2 || line.front() != '[' || line.back() != ']')
            continue;
        std::string_view header = WithoutTrailingBackslashes(line.substr(1, line.size() - 2));
        if (SameTextAscii(header, wanted)) {
            keyOpen_ = true;
            // Pos already points past the header line, at the key's first value line.
            keyBody_ = pos;
            return true;
        }
    }
    return false;
}

void TRegistryFile::CloseKey()
{
    keyOpen_ = false;
    keyBody_ = 0;
}

TRegistryRead TRegistryFile::ReadInteger(std::string_view name, std::int32_t& value) const
{
    if (!keyOpen_)
        return TRegistryRead::rrNoKey;
    std::string_view view = text_;
    std::size_t pos = keyBody_;
    std::string_view line;
    std::string lineName;
    std::string_view rest;
    while (NextLine(view, pos, line)) {
        line = TrimBlanks(line);
        if (!line.empty() && line.front() == '[')
            break; // the next key
        if (!QuotedName(line, lineName, rest) || !SameTextAscii(lineName, name))
            continue;
        rest = TrimBlanks(rest);
        if (rest.empty() || rest.front() != '=')
            return TRegistryRead::rrOtherType;
        rest = TrimBlanks(rest.substr(1));
        // A value written as "-" counts as missing rather than as another type.
        if (rest == "-") // a deleted value
            return TRegistryRead::rrMissing;
        // Only the first line with a matching name decides. A quoted string value fails ParseDword
        // and reads as rrOtherType.
        return ParseDword(rest, value);
    }
    return TRegistryRead::rrMissing;
}
