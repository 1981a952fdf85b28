#pragma once

#include <string>

// Text as a form file writes it: 'text' with '' for a quote, bytes outside
// printable ASCII as #code; '' for the empty text.
inline std::string QuotedText(const std::string& s)
{
    if (s.empty())
        return "''";
    std::string out;
    bool open = false;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            if (!open)
                out += '\'';
            open = true;
            out += c;
            if (c == '\'')
                out += '\'';
        } else {
            if (open)
                out += '\'';
            open = false;
            out += '#' + std::to_string(u);
        }
    }
    if (open)
        out += '\'';
    return out;
}
