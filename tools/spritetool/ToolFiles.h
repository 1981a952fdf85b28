#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whole-file reads and writes for the tool; failures are EToolError naming
// the file.
class TToolFiles {
public:
    // Larger inputs are refused before anything is allocated for them; the
    // form lexer takes no binary block above 16 MB either.
    static constexpr std::uintmax_t MaxInputBytes = 64 * 1024 * 1024;

    static std::vector<std::uint8_t> ReadBytes(const std::string& path);
    static std::string ReadText(const std::string& path);
    // Writes to a temporary file beside Path and renames it over Path, so a
    // failure never leaves a half-written file (form set rewrites its input).
    static void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
    static void WriteText(const std::string& path, const std::string& text);
};
