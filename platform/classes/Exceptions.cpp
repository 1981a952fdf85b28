/*
 * Copies the pattern byte by byte, putting the next argument in place of each "%s". Once the
 * arguments run out, any later "%s" is copied as text, as is a lone "%".
 */
#include "platform/classes/Exceptions.h"

std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> args)
{
    std::string out;
    out.reserve(pattern.size());
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
