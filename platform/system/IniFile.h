#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/ProfileText.h"
#include "platform/system/SmallFile.h"

// A settings file with the Windows private-profile rules (see TProfileText).
// A bare file name lives in the system directory. Every call opens the file,
// does its work and lets it go: nothing is cached, the last writer wins.
// The file counts only when it can be read safely (see
// TSmallFile::ReadPrivate). A file that is missing or cannot be read reads
// as all defaults; Load tells the two apart. A write holds a lock beside the
// file while it reads, changes and replaces it, so concurrent writers lose
// nothing; the file is written for its owner only, and a write that fails,
// or that would replace a file that cannot be read, raises
// EIniFileException "Unable to write to <file>".
class TIniFile {
public:
    explicit TIniFile(std::string_view fileName);

    const std::string& FileName() const { return fileName_; }

    // The file's text; on sfFailed Problem says why it cannot be read.
    TSmallFileRead Load(TProfileText& text, std::string& problem) const;

    // At most MaxTextLength characters come back, of the value or the default.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    // An integer compared with 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // Written as "1" or "0".
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // The integer rule: a text longer than two characters that starts with
    // "0x" or "0X" is hexadecimal (up to 32 bits, taken as signed); otherwise a
    // decimal number with an optional sign; anything else, or a number out of
    // range, gives the default.
    static std::int32_t ParseInteger(std::string_view text, std::int32_t defaultValue);

    static constexpr std::size_t MaxTextLength = 1023;
    // Settings files are a few hundred bytes; a larger limit only lets a
    // hostile file cost memory.
    static constexpr std::size_t MaxFileSize = 1 << 20;

private:
    std::string fileName_;
};
