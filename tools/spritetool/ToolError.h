#pragma once

#include <string>

#include "platform/classes/Exceptions.h"

// A failure the tool reports as one line: the file (or the subcommand, for a
// usage error) and the problem.
class EToolError : public Exception {
public:
    EToolError(const std::string& subject, const std::string& problem) : Exception(subject + ": " + problem) {}
};
