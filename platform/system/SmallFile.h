#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

enum class TSmallFileRead { sfOk, sfMissing, sfFailed };

// Whole-file access for the small text files the program keeps: a bounded
// read, so a hostile file never causes a huge allocation, and an atomic
// replace, so a crash never leaves a half-written file.
class TSmallFile {
public:
    // Reads at most MaxBytes bytes from the start of the file into Bytes.
    // sfMissing when the file does not exist; sfFailed for any other error
    // (a directory, no permission, a read error).
    static TSmallFileRead Read(const std::string& fileName, std::size_t maxBytes, std::string& bytes);

    // Writes Bytes to a temporary file beside FileName, flushes it and renames
    // it over FileName. An existing file keeps its permission bits; a new one
    // gets NewFileMode. Returns 0, or the errno of the step that failed (the
    // temporary file is removed then and the old file is untouched).
    static int Replace(const std::string& fileName, std::string_view bytes, mode_t newFileMode);
};
