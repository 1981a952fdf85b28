#pragma once

#include <sys/stat.h>

#include <string>

enum class TTrust { trTrusted, trMissing, trRefused };

// Whether a file that decides how the saver locks can be trusted: only the
// user running the program may have written it, and nobody else may swap it
// or the directories that lead to it.
class TFileTrust {
public:
    // The directory must belong to the user and be writable by nobody else.
    // Every directory above it belongs to the user or to root, and one that
    // others may write carries the sticky bit, as /tmp does, so nobody else
    // can rename the directory away. trMissing when the directory does not
    // exist yet and the directories above it are sound. Problem says why on
    // trRefused.
    static TTrust CheckDirectory(const std::string& directory, std::string& problem);
    // A file belongs to the user and neither group nor others may write it.
    static bool CheckPrivateFile(const struct stat& status, std::string& problem);
    // One line on standard error, "<program>: ignoring <file>: <problem>",
    // the first time a file is refused for a reason.
    static void Report(const std::string& fileName, const std::string& problem);
};
