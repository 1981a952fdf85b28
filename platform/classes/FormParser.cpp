/*
 * Turns the lexer's tokens into a TFormObject tree by recursive descent, keeping one token of
 * lookahead in token_ that Shift refills. ParseForm primes that lookahead, and ParseObject reads a
 * header, its properties, its nested objects and `end`, using ParseProperty and ParseValue. Each
 * step limits growth: nesting depth, object count, parts of a dotted name, and an estimate of tree
 * bytes charged against a budget set from the text length. Every error goes through the lexer's
 * Fail, which does not return, so no parse method returns a partial result.
 */
#include "platform/classes/FormParser.h"

#include "platform/classes/TextUtil.h"

namespace {
// Heap bytes of a string beyond what its object holds itself.
std::size_t HeapBytes(const std::string& s)
{
    // A capacity no larger than an empty string's means the characters sit inside the object and
    // cost nothing extra. Otherwise the heap block is counted as capacity plus one for the
    // terminating null.
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}
} // namespace

TFormParser::TFormParser(std::string_view text, std::string formName)
    : lexer_(text, std::move(formName)), budget_(SmallFormAllowance + MaxBytesPerTextByte * text.size())
{
}

void TFormParser::Charge(std::size_t bytes, const TFormPos& pos, const std::string& word)
{
    // charged_ only grows over the whole parse, so the budget covers the entire tree and not any
    // one object.
    charged_ += bytes;
    if (charged_ > budget_)
        lexer_.Fail(pos, "too many objects and properties for the size of the form at", word);
}

void TFormParser::Shift()
{
    token_ = lexer_.Next();
}

bool TFormParser::IsKeyword(const char* word) const
{
    return token_.Type == TFormToken::Kind::Identifier && SameText(token_.Text, word);
}

bool TFormParser::IsSymbol(char c) const
{
    return token_.Type == TFormToken::Kind::Symbol && token_.Text[0] == c;
}

void TFormParser::Unexpected(const std::string& expected) const
{
    // Strings are quoted so they stand apart from identifiers in the message. A binary block is
    // shown only as its opening brace, never as its bytes.
    std::string word;
    switch (token_.Type) {
    case TFormToken::Kind::End: word = "end of file"; break;
    case TFormToken::Kind::String: word = "'" + token_.Text + "'"; break;
    case TFormToken::Kind::Binary: word = "{"; break;
    default: word = token_.Text; break;
    }
    lexer_.Fail(token_.Pos, "expected " + expected + " but found", word);
}

TFormToken TFormParser::Expect(TFormToken::Kind kind, const char* what)
{
    if (token_.Type != kind)
        Unexpected(what);
    // The token is moved out before Shift, because Shift overwrites token_ with the next one.
    TFormToken t = std::move(token_);
    Shift();
    return t;
}

void TFormParser::ExpectSymbol(char c)
{
    if (!IsSymbol(c))
        Unexpected(std::string("'") + c + "'");
    Shift();
}

std::unique_ptr<TFormObject> TFormParser::ParseForm()
{
    // Primes the lookahead. The root counts as depth 1, so MaxDepth 32 allows the root plus 31
    // nested levels.
    Shift();
    auto root = ParseObject(1);
    // Anything after the root's `end` is rejected.
    if (token_.Type != TFormToken::Kind::End)
        Unexpected("end of file");
    return root;
}

std::unique_ptr<TFormObject> TFormParser::ParseObject(int depth)
{
    if (!IsKeyword("object"))
        Unexpected("'object'");
    if (depth > MaxDepth)
        lexer_.Fail(token_.Pos, "objects nested too deeply at", "object");
    // objects_ counts the root and every nested object across the form. The pre-increment makes
    // object number 100001 the first one to fail.
    if (++objects_ > MaxObjects)
        lexer_.Fail(token_.Pos, "more than " + std::to_string(MaxObjects) + " objects at", "object");
    const TFormPos start = token_.Pos;
    Shift();
    auto obj = std::make_unique<TFormObject>();
    // Both positions start at the first identifier. For `object Class`, Name stays empty and
    // NamePos points at the class word.
    obj->NamePos = token_.Pos;
    obj->ClassPos = token_.Pos;
    obj->ClassName = Expect(TFormToken::Kind::Identifier, "an object name").Text;
    // `object Name: Class`, or `object Class` for a component without a name.
    if (IsSymbol(':')) {
        Shift();
        // A colon shows the first identifier was the name, not the class. It moves into Name, and
        // the second identifier becomes the class.
        obj->Name = std::move(obj->ClassName);
        obj->ClassPos = token_.Pos;
        obj->ClassName = Expect(TFormToken::Kind::Identifier, "a class name").Text;
    }
    Charge(sizeof(TFormObject) + HeapBytes(obj->Name) + HeapBytes(obj->ClassName), start, "object");
    // Properties must come before nested objects. After the first child, a property name reaches
    // the `end` check below and fails there.
    while (token_.Type == TFormToken::Kind::Identifier && !IsKeyword("object") && !IsKeyword("end")) {
        TFormProperty prop = ParseProperty();
        // Charged before push_back, so a reallocation is counted before it happens. It charges the
        // current capacity again, or one element when the vector is empty.
        ChargeGrowth(obj->Properties, prop.Pos, prop.Path[0]);
        obj->Properties.push_back(std::move(prop));
    }
    while (IsKeyword("object")) {
        ChargeGrowth(obj->Children, token_.Pos, "object");
        obj->Children.push_back(ParseObject(depth + 1));
    }
    if (!IsKeyword("end"))
        Unexpected(obj->Children.empty() ? "a property, 'object' or 'end'" : "'object' or 'end'");
    Shift();
    return obj;
}

TFormProperty TFormParser::ParseProperty()
{
    TFormProperty prop;
    prop.Pos = token_.Pos;
    prop.Path.push_back(Expect(TFormToken::Kind::Identifier, "a property name").Text);
    while (IsSymbol('.')) {
        Shift();
        // Checked before appending. With 8 parts already read, a ninth fails at the word after the
        // dot.
        if (prop.Path.size() >= MaxPathParts)
            lexer_.Fail(token_.Pos, "property name has too many parts at", token_.Text);
        prop.Path.push_back(Expect(TFormToken::Kind::Identifier, "a property name").Text);
    }
    ExpectSymbol('=');
    prop.Value = ParseValue();
    // The property itself is charged as its object's list grows.
    std::size_t bytes = prop.Path.capacity() * sizeof(std::string) +
                        HeapBytes(prop.Value.Text) + prop.Value.Bytes.capacity() +
                        prop.Value.Elements.capacity() * sizeof(std::string);
    for (const std::string& part : prop.Path)
        bytes += HeapBytes(part);
    for (const std::string& element : prop.Value.Elements)
        bytes += HeapBytes(element);
    Charge(bytes, prop.Pos, prop.Path[0]);
    return prop;
}

TFormValue TFormParser::ParseValue()
{
    TFormValue v;
    v.Pos = token_.Pos;
    switch (token_.Type) {
    case TFormToken::Kind::Integer:
        v.Type = TFormValue::Kind::Integer;
        v.Integer = token_.Integer;
        // The integer also keeps its text as written, so messages can quote the number exactly as
        // it stands.
        v.Text = token_.Text;
        break;
    case TFormToken::Kind::String:
        v.Type = TFormValue::Kind::String;
        v.Text = std::move(token_.Text);
        break;
    case TFormToken::Kind::Identifier:
        v.Type = TFormValue::Kind::Identifier;
        v.Text = std::move(token_.Text);
        break;
    case TFormToken::Kind::Binary:
        v.Type = TFormValue::Kind::Binary;
        v.Bytes = std::move(token_.Bytes);
        break;
    case TFormToken::Kind::Symbol:
        // A set is `[` followed by comma-separated identifiers. `[]` is an empty set, and a
        // trailing comma fails because Expect then wants an identifier.
        if (IsSymbol('[')) {
            v.Type = TFormValue::Kind::Set;
            Shift();
            if (!IsSymbol(']')) {
                for (;;) {
                    v.Elements.push_back(Expect(TFormToken::Kind::Identifier, "a set element").Text);
                    if (IsSymbol(']'))
                        break;
                    ExpectSymbol(',');
                }
            }
            break;
        }
        // Any symbol other than `[` ends here. Unexpected throws, so control never falls into the
        // next case.
        Unexpected("a value");
    case TFormToken::Kind::End: Unexpected("a value");
    }
    // Consumes the value token, or the `]` that closed a set.
    Shift();
    return v;
}
