#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // Most objects in one form; real forms hold a few dozen.
    static constexpr int MaxObjects = 100000;
    // The tree may take this many bytes for every byte of text, plus a fixed
    // allowance for small forms: text of tiny properties cannot make it grow
    // beyond a small multiple of its own size.
    static constexpr std::size_t MaxBytesPerTextByte = 8;
    static constexpr std::size_t SmallFormAllowance = 1024 * 1024;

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
    // Counts Bytes of tree against the budget; beyond it fails naming the
    // Word at Pos.
    void Charge(std::size_t bytes, const TFormPos& pos, const std::string& word);
    // Charges what the next append to Items would add to its capacity.
    template <class T>
    void ChargeGrowth(const std::vector<T>& items, const TFormPos& pos, const std::string& word)
    {
        if (items.size() == items.capacity())
            Charge((std::max<std::size_t>(items.capacity(), 1)) * sizeof(T), pos, word);
    }

    TFormLexer lexer_;
    TFormToken token_;
    std::size_t budget_;
    std::size_t charged_ = 0;
    int objects_ = 0;
};
