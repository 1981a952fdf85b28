#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/FormTree.h"

// One token of a form file.
struct TFormToken {
    enum class Kind { End, Identifier, Integer, String, Binary, Symbol };
    Kind Type = Kind::End;
    std::string Text;                // identifier, string value, or the symbol
    std::int64_t Integer = 0;
    std::vector<std::uint8_t> Bytes; // binary block
    TFormPos Pos;
};

// Splits form-file text into tokens with their line and column. Errors are
// EParserError naming the form, position and offending word.
class TFormLexer {
public:
    // Largest binary block taken, in bytes; a form's artwork is far smaller.
    static constexpr std::size_t MaxBinaryBytes = 16 * 1024 * 1024;

    TFormLexer(std::string_view text, std::string formName);

    TFormToken Next();

    // An EParserError naming the form, Pos and Word; bytes of Word outside
    // printable ASCII are shown as #code, so no form can put a control
    // sequence into an error line.
    [[noreturn]] void Fail(const TFormPos& pos, const std::string& what, const std::string& word) const;

private:
    char Peek(std::size_t ahead = 0) const;
    void Advance();
    void SkipBlanks();
    TFormToken ReadIdentifier();
    TFormToken ReadNumber();
    TFormToken ReadString();
    TFormToken ReadBinary();

    std::string_view text_;
    std::string formName_;
    std::size_t at_ = 0;
    TFormPos pos_;
};
