#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/classes/FormLexer.h"
#include "platform/classes/FormTree.h"

// Reads form-file text into a tree of objects and their property values,
// without knowing any class. Errors are EParserError naming the form, line,
// column and word.
class TFormParser {
public:
    // Deepest nesting of objects taken; real forms nest a few levels.
    static constexpr int MaxDepth = 32;
    // Most parts of one dotted property name.
    static constexpr std::size_t MaxPathParts = 8;

    TFormParser(std::string_view text, std::string formName);

    // The one root object; nothing may follow its `end`.
    std::unique_ptr<TFormObject> ParseForm();

    const TFormLexer& Lexer() const { return lexer_; }

private:
    std::unique_ptr<TFormObject> ParseObject(int depth);
    TFormProperty ParseProperty();
    TFormValue ParseValue();
    void Shift();
    bool IsKeyword(const char* word) const;
    bool IsSymbol(char c) const;
    TFormToken Expect(TFormToken::Kind kind, const char* what);
    void ExpectSymbol(char c);
    [[noreturn]] void Unexpected(const std::string& expected) const;

    TFormLexer lexer_;
    TFormToken token_;
};
