#include "platform/classes/TextUtil.h"

#include <cstring>

namespace {
char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

std::string QuotedFormText(std::string_view text)
{
    if (text.empty())
        return "''";
    std::string out;
    bool open = false;
    for (const char c : text) {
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
            out += '#';
            out += std::to_string(u);
        }
    }
    if (open)
        out += '\'';
    return out;
}

void WipeString(std::string& text)
{
    // The bytes past size() may hold an earlier, longer content.
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}
