#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of an initialization file, read and changed by the rules of the
// Windows private-profile functions:
// - "[Section]" lines open a section; "key=value" lines belong to the section
//   above them; lines whose first non-blank is ';' are comments;
// - sections and keys match without regard to case, after trimming blanks;
// - a value is trimmed, and a matching pair of quotes around it is removed;
// - of duplicate keys the first counts;
// - a UTF-8 byte-order mark and CRLF line ends are accepted.
// A change touches only its own line (or adds one); every other byte stays.
class TProfileText {
public:
    TProfileText() = default;
    explicit TProfileText(std::string bytes) : bytes_(std::move(bytes)) {}

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Sets the key's value, appending the key to its section or the section to
    // the text where missing. Returns false, changing nothing, for an entry
    // that the file could not hold: a line break or NUL anywhere, an empty
    // key, a key with '=' or starting with ';' or '[', a section with ']'.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    const std::string& Bytes() const { return bytes_; }

private:
    struct TKeyLine;
    std::optional<TKeyLine> FindKeyLine(std::string_view section, std::string_view key) const;
    std::string LineBreak() const;
    void EndLastLine(const std::string& eol);

    std::string bytes_;
};
