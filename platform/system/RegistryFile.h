#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TRegistryRead { rrNoKey, rrMissing, rrOtherType, rrOk };

// A read-only stand-in for the part of the user's registry the saver reads:
// a REGEDIT4 text file ("REGEDIT4", then "[HKEY_CURRENT_USER\Path]" lines
// each followed by "\"Name\"=dword:0000001f" or "\"Name\"=\"text\"" values).
// Keys and value names match without regard to case. A missing or malformed
// file, and one that cannot be read safely (see TSmallFile::ReadPrivate),
// holds no keys; a malformed value reads as one of another type.
class TRegistryFile {
public:
    // The contents of a registry file.
    explicit TRegistryFile(std::string text);
    // Reads the file; a bare name lives in the system directory. Problem, if
    // given, says why a file that exists could not be read.
    static TRegistryFile Load(std::string_view fileName, std::string* problem = nullptr);

    // Opens a key below HKEY_CURRENT_USER, never creating it.
    bool OpenKey(std::string_view key);
    void CloseKey();

    // A 32-bit value of the open key: rrNoKey without an open key.
    TRegistryRead ReadInteger(std::string_view name, std::int32_t& value) const;

    static constexpr std::size_t MaxFileSize = 1 << 20;

private:
    std::string text_;
    bool valid_ = false;
    bool keyOpen_ = false;
    std::size_t keyBody_ = 0; // offset of the line after the open key's header
};
