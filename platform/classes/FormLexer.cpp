/*
 * Splits form-file text into tokens on demand. Next skips blanks, then picks a reader by the first
 * character: an identifier, a number, a quoted or #-coded string, a hex binary block, or a
 * one-character symbol. A byte offset and a line and column move together through Advance. Every
 * error goes through Fail, which throws EParserError naming the form, the position and the
 * offending text, with unprintable bytes shown as #code. At the end of the text, Next returns a
 * token of default type at the current position.
 */
#include "platform/classes/FormLexer.h"

#include <limits>

#include "platform/classes/Exceptions.h"

namespace {
bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
// A byte as an error message shows it: printable as is, others as #code.
std::string Shown(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127)
        return std::string(1, c);
    std::string shown = "#";
    shown += std::to_string(u);
    return shown;
}
std::string Shown(const std::string& word)
{
    std::string shown;
    for (const char c : word)
        shown += Shown(c);
    return shown;
}
} // namespace

TFormLexer::TFormLexer(std::string_view text, std::string formName) : text_(text), formName_(std::move(formName)) {}

void TFormLexer::Fail(const TFormPos& pos, const std::string& what, const std::string& word) const
{
    throw EParserError(formName_ + ": line " + std::to_string(pos.Line) + ", column " + std::to_string(pos.Column) +
                       ": " + what + " '" + Shown(word) + "'");
}

// Past the end this gives '\0', which ends every reading loop below; an embedded NUL byte looks
// the same to them.
char TFormLexer::Peek(std::size_t ahead) const
{
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
}

void TFormLexer::Advance()
{
    if (at_ >= text_.size())
        return;
    // Only '\n' starts a new line; a '\r' counts as one more column.
    if (text_[at_] == '\n') {
        ++pos_.Line;
        pos_.Column = 1;
    } else {
        ++pos_.Column;
    }
    ++at_;
}

void TFormLexer::SkipBlanks()
{
    while (at_ < text_.size() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
        Advance();
}

TFormToken TFormLexer::Next()
{
    SkipBlanks();
    if (at_ >= text_.size()) {
        TFormToken t;
        t.Pos = pos_;
        return t;
    }
    const char c = Peek();
    if (IsAlpha(c))
        return ReadIdentifier();
    // A sign starts a number only when a digit or '$' follows it, so "-x" fails as an unexpected
    // character.
    if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && (IsDigit(Peek(1)) || Peek(1) == '$')))
        return ReadNumber();
    if (c == '\'' || c == '#')
        return ReadString();
    if (c == '{')
        return ReadBinary();
    if (c == '=' || c == ':' || c == '.' || c == '[' || c == ']' || c == ',') {
        TFormToken t;
        t.Type = TFormToken::Kind::Symbol;
        t.Text = std::string(1, c);
        t.Pos = pos_;
        Advance();
        return t;
    }
    Fail(pos_, "unexpected character", Shown(c));
}

TFormToken TFormLexer::ReadIdentifier()
{
    TFormToken t;
    t.Type = TFormToken::Kind::Identifier;
    t.Pos = pos_;
    while (IsAlpha(Peek()) || IsDigit(Peek())) {
        t.Text += Peek();
        Advance();
    }
    return t;
}

TFormToken TFormLexer::ReadNumber()
{
    TFormToken t;
    t.Type = TFormToken::Kind::Integer;
    t.Pos = pos_;
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') {
        negative = Peek() == '-';
        t.Text += Peek();
        Advance();
    }
    const bool hex = Peek() == '$';
    if (hex) {
        t.Text += '$';
        Advance();
    }
    const std::uint64_t base = hex ? 16 : 10;
    // Anything beyond this is out of every property's range anyway.
    constexpr std::uint64_t limit = std::uint64_t{1} << 40;
    std::uint64_t value = 0;
    bool digits = false;
    while (hex ? HexValue(Peek()) >= 0 : IsDigit(Peek())) {
        value = value * base + static_cast<std::uint64_t>(HexValue(Peek()));
        t.Text += Peek();
        digits = true;
        Advance();
        if (value > limit) {
            // The rest of the word is swallowed so that the message shows the whole number.
            while (IsAlpha(Peek()) || IsDigit(Peek())) {
                t.Text += Peek();
                Advance();
            }
            Fail(t.Pos, "number out of range", t.Text);
        }
    }
    // A number needs at least one digit and must not run into a letter or '.': "12px", "1.5" and a
    // bare "$" all fail, with the whole word shown.
    if (!digits || IsAlpha(Peek()) || Peek() == '.') {
        while (IsAlpha(Peek()) || IsDigit(Peek()) || Peek() == '.') {
            t.Text += Peek();
            Advance();
        }
        Fail(t.Pos, "invalid number", t.Text);
    }
    // The value is at most 2^40 here, so the negation stays in range.
    t.Integer = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return t;
}

TFormToken TFormLexer::ReadString()
{
    TFormToken t;
    t.Type = TFormToken::Kind::String;
    t.Pos = pos_;
    for (;;) {
        // Adjacent pieces join into one token: 'ab'#13'cd' gives ab, byte 13 and cd, and 'it''s'
        // gives it's, as a doubled quote stands for one quote.
        if (Peek() == '\'') {
            const TFormPos start = pos_;
            Advance();
            for (;;) {
                // A quoted piece may not run past the end of its line.
                if (at_ >= text_.size() || Peek() == '\n' || Peek() == '\r')
                    Fail(start, "unterminated string", t.Text);
                if (Peek() == '\'') {
                    if (Peek(1) != '\'')
                        break;
                    Advance();
                }
                t.Text += Peek();
                Advance();
            }
            Advance();
        } else if (Peek() == '#') {
            const TFormPos start = pos_;
            Advance();
            std::string code;
            // At most four digits are read; a fifth digit, or a value over 255, fails. So #65
            // gives 'A', while #0256 and #00001 fail, and stoi never sees more than four digits.
            while (IsDigit(Peek()) && code.size() < 4) {
                code += Peek();
                Advance();
            }
            if (code.empty() || IsDigit(Peek()) || std::stoi(code) > 255)
                Fail(start, "invalid character code", "#" + code);
            t.Text += static_cast<char>(std::stoi(code));
        } else {
            return t;
        }
    }
}

TFormToken TFormLexer::ReadBinary()
{
    TFormToken t;
    t.Type = TFormToken::Kind::Binary;
    t.Pos = pos_;
    Advance();
    // The pending high nibble, or -1 when none is pending. Blanks may fall between any two digits,
    // so "{0A ff}" and "{0 A F F}" both give 0x0A 0xFF.
    int high = -1;
    for (;;) {
        SkipBlanks();
        if (at_ >= text_.size())
            Fail(t.Pos, "unterminated binary block", "{");
        const char c = Peek();
        if (c == '}') {
            // An unpaired digit before the closing brace is an error rather than being padded.
            if (high >= 0)
                Fail(pos_, "odd number of hex digits in binary block", "}");
            Advance();
            return t;
        }
        const int v = HexValue(c);
        if (v < 0)
            Fail(pos_, "invalid hex digit in binary block", Shown(c));
        if (high < 0) {
            high = v;
        } else {
            // Checked before the byte is added, so a block never holds more than MaxBinaryBytes.
            if (t.Bytes.size() >= MaxBinaryBytes)
                Fail(t.Pos, "binary block too large", "{");
            t.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
        Advance();
    }
}
