#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/classes/FileHandle.h"

enum class TSmallFileRead { sfOk, sfMissing, sfFailed };

// Whole-file access for the small private files the program keeps: a
// bounded read of a file only its owner can have written, an atomic replace
// so a crash never leaves a half-written file, and a lock for
// read-modify-write changes.
class TSmallFile {
public:
    // Reads the whole file into Bytes. sfMissing when the file does not
    // exist (nor, perhaps, its directory). sfFailed when it exists but cannot
    // be read safely: its directory is not trusted (see TFileTrust), it is a
    // symbolic link or not a regular file, it belongs to another user or
    // others can write it, it holds more than MaxBytes bytes, or reading
    // fails. Problem then says why, and one line on standard error names the
    // file. A FIFO or device is never waited on.
    static TSmallFileRead ReadPrivate(const std::string& fileName, std::size_t maxBytes, std::string& bytes,
                                      std::string* problem = nullptr);

    // Writes Bytes to a temporary file beside FileName, flushes it and renames
    // it over FileName; the file gets Mode, whatever the old one had. Returns
    // 0, or the errno of the step that failed (the temporary file is removed
    // then and the old file is untouched).
    static int Replace(const std::string& fileName, std::string_view bytes, mode_t mode);

    // Creates Directory and any missing directory above it, each for its
    // owner only (0700). Returns 0 or errno.
    static int CreateDirectories(const std::string& directory);

    // Waits for an exclusive lock on the file "<FileName>.lock" beside it,
    // created for its owner only; the lock lasts as long as the handle.
    // An invalid handle, with Error set, when it cannot be had.
    static TFileHandle Lock(const std::string& fileName, int& error);
};
