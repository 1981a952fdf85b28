#include "platform/system/ProfileText.h"

#include "platform/system/AsciiText.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line of the text: [Begin, End) without its line break, Next the start
// of the following line.
struct TLine {
    std::size_t Begin;
    std::size_t End;
    std::size_t Next;
};

class TLineScanner {
public:
    explicit TLineScanner(std::string_view text) : text_(text)
    {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            pos_ = kByteOrderMark.size();
    }

    bool Next(TLine& line)
    {
        if (pos_ >= text_.size())
            return false;
        std::size_t lf = text_.find('\n', pos_);
        std::size_t end = lf == std::string_view::npos ? text_.size() : lf;
        line.Begin = pos_;
        line.Next = lf == std::string_view::npos ? text_.size() : lf + 1;
        line.End = (end > pos_ && text_[end - 1] == '\r') ? end - 1 : end;
        pos_ = line.Next;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The section name of a "[Section]" line, or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view content)
{
    content = TrimBlanks(content);
    if (content.empty() || content.front() != '[')
        return std::nullopt;
    content.remove_prefix(1);
    std::size_t close = content.find(']');
    return TrimBlanks(content.substr(0, close));
}

bool IsComment(std::string_view content)
{
    content = TrimBlanks(content);
    return !content.empty() && content.front() == ';';
}

std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool HasLineBreakOrNul(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The text to write after '=' so that reading gives Value back exactly:
// quoted only when trimming or unquoting would change it.
std::string StoredValue(std::string_view value)
{
    if (Unquoted(TrimBlanks(value)) == value)
        return std::string(value);
    return '"' + std::string(value) + '"';
}

} // namespace

struct TProfileText::TKeyLine {
    std::size_t ValueBegin; // just after '='
    std::size_t ValueEnd;
};

std::optional<TProfileText::TKeyLine> TProfileText::FindKeyLine(std::string_view section, std::string_view key) const
{
    std::string_view text = bytes_;
    TLineScanner scanner(text);
    TLine line{};
    bool inSection = false;
    while (scanner.Next(line)) {
        std::string_view content = text.substr(line.Begin, line.End - line.Begin);
        if (auto name = SectionName(content)) {
            inSection = SameTextAscii(*name, section);
            continue;
        }
        if (!inSection || IsComment(content))
            continue;
        std::size_t equals = content.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (SameTextAscii(TrimBlanks(content.substr(0, equals)), key))
            return TKeyLine{line.Begin + equals + 1, line.End};
    }
    return std::nullopt;
}

std::optional<std::string> TProfileText::Find(std::string_view section, std::string_view key) const
{
    auto found = FindKeyLine(TrimBlanks(section), TrimBlanks(key));
    if (!found)
        return std::nullopt;
    std::string_view value(bytes_.data() + found->ValueBegin, found->ValueEnd - found->ValueBegin);
    return std::string(Unquoted(TrimBlanks(value)));
}

std::string TProfileText::LineBreak() const
{
    std::size_t lf = bytes_.find('\n');
    return (lf != std::string::npos && lf > 0 && bytes_[lf - 1] == '\r') ? "\r\n" : "\n";
}

bool TProfileText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value))
        return false;
    std::string_view trimmedKey = TrimBlanks(key);
    if (trimmedKey.empty() || key.find('=') != std::string_view::npos || trimmedKey.front() == ';' ||
        trimmedKey.front() == '[' || section.find(']') != std::string_view::npos)
        return false;

    section = TrimBlanks(section);
    std::string stored = StoredValue(value);
    if (auto found = FindKeyLine(section, trimmedKey)) {
        bytes_.replace(found->ValueBegin, found->ValueEnd - found->ValueBegin, stored);
        return true;
    }

    const std::string eol = LineBreak();
    const std::string entry = std::string(trimmedKey) + '=' + stored;

    // The key goes after the last non-blank line of the first matching
    // section, so it stays above any blank lines that separate sections.
    std::string_view text = bytes_;
    TLineScanner scanner(text);
    TLine line{};
    bool inSection = false;
    std::optional<TLine> lastInSection;
    while (scanner.Next(line)) {
        std::string_view content = text.substr(line.Begin, line.End - line.Begin);
        if (auto name = SectionName(content)) {
            if (lastInSection)
                break;
            inSection = SameTextAscii(*name, section);
            if (inSection)
                lastInSection = line;
            continue;
        }
        if (inSection && !TrimBlanks(content).empty())
            lastInSection = line;
    }

    if (lastInSection && bytes_[lastInSection->Next - 1] == '\n') {
        bytes_.insert(lastInSection->Next, entry + eol);
        return true;
    }
    if (lastInSection) { // the section ends the text, without a final line break
        EndLastLine(eol);
        bytes_ += entry;
        return true;
    }

    EndLastLine(eol);
    bytes_ += '[' + std::string(section) + ']' + eol + entry + eol;
    return true;
}

void TProfileText::EndLastLine(const std::string& eol)
{
    if (bytes_.empty() || bytes_.back() == '\n')
        return;
    // A lone CR at the end already reads as a line end: completing it keeps
    // the last line's value as it was.
    bytes_ += bytes_.back() == '\r' ? std::string("\n") : eol;
}
