#pragma once

#include <string>

#include "platform/classes/Exceptions.h"
#include "platform/graphics/BmpReader.h"

// A failure the tool reports as one line: the file (or the subcommand, for a
// usage error) and the problem.
class EToolError : public Exception {
public:
    EToolError(const std::string& subject, const std::string& problem) : Exception(subject + ": " + problem) {}
};

// What a person is told about a failure: a refused BMP names its reason
// rather than the platform's general "Bitmap image is not valid".
inline std::string Problem(const Exception& e)
{
    if (const auto* bmp = dynamic_cast<const EInvalidBmp*>(&e))
        return bmp->Reason;
    return e.Message;
}
