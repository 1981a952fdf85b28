/*
 * Reads and writes settings by loading the whole file into a TProfileText on each call. Reads fall
 * back to the default whenever the file cannot be read, and every string result is cut to
 * MaxTextLength. WriteString checks the directory, takes the lock, reloads the text, changes the
 * one key and replaces the file with owner-only permissions, in that order.
 */
#include "platform/system/IniFile.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <optional>

#include "platform/classes/Exceptions.h"
#include "platform/system/FileTrust.h"
#include "platform/system/SystemDirectory.h"

namespace {

// The settings hold the saver password's stored form: they are private.
constexpr mode_t kFileMode = 0600;

std::optional<TProfileText> LoadText(const TIniFile& ini)
{
    TProfileText text;
    std::string problem;
    // Only sfFailed counts as unreadable; any other outcome gives the text built from whatever
    // bytes were read.
    if (ini.Load(text, problem) == TSmallFileRead::sfFailed)
        return std::nullopt;
    return text;
}

std::string Cut(std::string_view text)
{
    return std::string(text.substr(0, TIniFile::MaxTextLength));
}

} // namespace

TIniFile::TIniFile(std::string_view fileName) : fileName_(TSystemDirectory::Resolve(fileName)) {}

TSmallFileRead TIniFile::Load(TProfileText& text, std::string& problem) const
{
    std::string bytes;
    TSmallFileRead result = TSmallFile::ReadPrivate(fileName_, MaxFileSize, bytes, &problem);
    text = TProfileText(std::move(bytes));
    return result;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    auto text = LoadText(*this);
    if (!text)
        return Cut(defaultValue);
    auto value = text->Find(section, key);
    return Cut(value ? std::string_view(*value) : defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    auto text = LoadText(*this);
    if (!text)
        return defaultValue;
    auto value = text->Find(section, key);
    // The value is cut to MaxTextLength before parsing, just as ReadString would return it, and
    // text that does not parse gives the default.
    return value ? ParseInteger(Cut(*value), defaultValue) : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // The exception is built once so that every failure below reports the same message.
    const EIniFileException failure(FormatMessage("Unable to write to %s", {fileName_}));
    std::string directory = std::filesystem::path(fileName_).parent_path().string();
    if (!directory.empty() && TSmallFile::CreateDirectories(directory) != 0)
        throw failure;
    // Nobody else can hold the lock in a directory only the user can write.
    std::string problem;
    // An empty parent means the name has no directory part, so "." is checked instead.
    if (TFileTrust::CheckDirectory(directory.empty() ? "." : directory, problem) != TTrust::trTrusted) {
        TFileTrust::Report(fileName_, problem);
        throw failure;
    }
    int error = 0;
    TFileHandle lock = TSmallFile::Lock(fileName_, error);
    if (!lock.IsOpen())
        throw failure;
    // A file that cannot be read is never replaced: its other lines would be
    // lost, and an untrusted one is not ours to change.
    auto text = LoadText(*this);
    // Reading after the lock is taken means the change goes into the latest text, not into one
    // read before another writer finished.
    if (!text || !text->Set(section, key, value))
        throw failure;
    if (TSmallFile::Replace(fileName_, text->Bytes(), kFileMode) != 0)
        throw failure;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::int32_t TIniFile::ParseInteger(std::string_view text, std::int32_t defaultValue)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Requiring more than two characters sends "0x" alone to the decimal parse, where it gives the
    // default; "0xFFFFFFFF" casts to -1.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(first + 2, last, value, 16);
        if (error != std::errc() || end != last)
            return defaultValue;
        return static_cast<std::int32_t>(value);
    }
    if (first != last && *first == '+')
        ++first; // from_chars takes '-' but not '+'
    // A '-' right after a skipped '+' would be accepted by from_chars, so "+-5" is refused here.
    if (first != last && *first == '-' && text[0] == '+')
        return defaultValue;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(first, last, value, 10);
    if (first == last || error != std::errc() || end != last)
        return defaultValue;
    return value;
}
