/*
 * Checks the form-text parser on its own: well-formed text must become a tree of objects and
 * properties exactly as written. Malformed or oversized text must fail with an EParserError whose
 * message gives the file name, line, column and offending word. Each case builds a TFormParser
 * over a string and a file name and calls ParseForm once. The tests look only at the returned tree
 * or the exception text.
 */
#include "platform/classes/FormParser.h"

#include <gtest/gtest.h>

#include "platform/classes/Exceptions.h"

namespace {
// Returns the parser's message, or an empty string when the text parses; any exception other than
// EParserError passes through and fails the test.
std::string ParseError(const std::string& text)
{
    try {
        TFormParser(text, "f.dfm").ParseForm();
    } catch (const EParserError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(FormParserTest, BuildsTheTreeAsWritten)
{
    const auto root = TFormParser("object a: TA\n  X.Y.Z = -$1F\n  S = #65'b'''#10\n  B = {0a FF\n 00}\n"
                                  "  E = []\n  object b: TB\n    object c: TC\n    end\n  end\nend\n",
                                  "f")
                          .ParseForm();
    ASSERT_EQ(root->Properties.size(), 4u);
    EXPECT_EQ(root->Properties[0].Path, (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(root->Properties[0].Value.Integer, -31);
    EXPECT_EQ(root->Properties[1].Value.Text, "Ab'\n");
    EXPECT_EQ(root->Properties[2].Value.Bytes, (std::vector<std::uint8_t>{0x0A, 0xFF, 0x00}));
    EXPECT_EQ(root->Properties[2].Pos.Line, 4);
    EXPECT_EQ(root->Properties[3].Value.Type, TFormValue::Kind::Set);
    EXPECT_TRUE(root->Properties[3].Value.Elements.empty());
    ASSERT_EQ(root->Children.size(), 1u);
    EXPECT_EQ(root->Children[0]->ClassName, "TB");
    ASSERT_EQ(root->Children[0]->Children.size(), 1u);
    EXPECT_EQ(root->Children[0]->Children[0]->Name, "c");
    EXPECT_EQ(root->Children[0]->Children[0]->NamePos.Line, 8);
    EXPECT_EQ(root->Children[0]->Children[0]->NamePos.Column, 12);
}

TEST(FormParserTest, MalformedTextNamesLineColumnAndWord)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "f.dfm: line 1, column 1: expected 'object' but found 'end of file'"},
        {"thing a: TA\nend", "f.dfm: line 1, column 1: expected 'object' but found 'thing'"},
        {"object a: 5\nend", "f.dfm: line 1, column 11: expected a class name but found '5'"},
        {"object 'a'\nend", "f.dfm: line 1, column 8: expected an object name but found ''a''"},
        {"object a: TA\n  X 1\nend", "f.dfm: line 2, column 5: expected '=' but found '1'"},
        {"object a: TA\n  X = =\nend", "f.dfm: line 2, column 7: expected a value but found '='"},
        {"object a: TA\n  X = 1\n", "f.dfm: line 3, column 1: expected a property, 'object' or 'end' but found 'end of file'"},
        {"object a: TA\nend\nend", "f.dfm: line 3, column 1: expected end of file but found 'end'"},
        {"object a: TA\n  object b: TB\n  end\n  X = 1\nend",
         "f.dfm: line 4, column 3: expected 'object' or 'end' but found 'X'"},
        {"object a: TA\n  X = 'abc\nend", "f.dfm: line 2, column 7: unterminated string 'abc'"},
        {"object a: TA\n  X = #300\nend", "f.dfm: line 2, column 7: invalid character code '#300'"},
        {"object a: TA\n  X = 'a'#\nend", "f.dfm: line 2, column 10: invalid character code '#'"},
        {"object a: TA\n  X = 12ab\nend", "f.dfm: line 2, column 7: invalid number '12ab'"},
        {"object a: TA\n  X = 1.5\nend", "f.dfm: line 2, column 7: invalid number '1.5'"},
        {"object a: TA\n  X = 99999999999999999999\nend",
         "f.dfm: line 2, column 7: number out of range '99999999999999999999'"},
        {"object a: TA\n  X = {0G}\nend", "f.dfm: line 2, column 9: invalid hex digit in binary block 'G'"},
        {"object a: TA\n  X = {012}\nend", "f.dfm: line 2, column 11: odd number of hex digits in binary block '}'"},
        {"object a: TA\n  X = {01\n", "f.dfm: line 2, column 7: unterminated binary block '{'"},
        {"object a: TA\n  X = [a b]\nend", "f.dfm: line 2, column 10: expected ',' but found 'b'"},
        {"object a: TA\n  X = [a,]\nend", "f.dfm: line 2, column 10: expected a set element but found ']'"},
        {"object a: TA\n  X = (1)\nend", "f.dfm: line 2, column 7: unexpected character '('"},
        {"object a: TA\n  X.= 1\nend", "f.dfm: line 2, column 5: expected a property name but found '='"},
        {"object a: TA\n  X = \x01\nend", "f.dfm: line 2, column 7: unexpected character '#1'"},
        {"object a: TA\n  A.B.C.D.E.F.G.H.I = 1\nend",
         "f.dfm: line 2, column 19: property name has too many parts at 'I'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

TEST(FormParserTest, NestingIsBounded)
{
    std::string deep;
    for (int i = 0; i < TFormParser::MaxDepth; ++i)
        deep += "object a: TA\n";
    for (int i = 0; i < TFormParser::MaxDepth; ++i)
        deep += "end\n";
    EXPECT_EQ(ParseError(deep), "");
    EXPECT_EQ(ParseError("object z: TZ\n" + deep + "end\n"),
              "f.dfm: line 33, column 1: objects nested too deeply at 'object'");
}

TEST(FormParserTest, ObjectCountIsBounded)
{
    // Padded so that the objects stay within the memory the text allows.
    const std::string one = "object T end            \n";
    // The root plus MaxObjects - 1 nameless objects is exactly MaxObjects and is accepted. One
    // more puts the refused object on line MaxObjects + 1, and the message's 100000 ties the test
    // to that limit.
    std::string text = "object a: TA\n";
    for (int i = 1; i < TFormParser::MaxObjects; ++i)
        text += one;
    EXPECT_EQ(ParseError(text + "end\n"), "");
    const int line = TFormParser::MaxObjects + 1;
    EXPECT_EQ(ParseError(text + one + "end\n"),
              "f.dfm: line " + std::to_string(line) + ", column 1: more than 100000 objects at 'object'");
}

TEST(FormParserTest, TreeStaysWithinASmallMultipleOfTheText)
{
    // Tiny properties cost the tree far more than their text: beyond the
    // allowance for small forms they are refused, not held.
    std::string text = "object a: TA\n";
    // Each A=1 is four bytes of text but a whole property in the tree, so this form is refused for
    // its size. Each 40000-timer object below is over forty bytes with one property, and is
    // accepted.
    for (int i = 0; i < 100000; ++i)
        text += "A=1\n";
    const std::string error = ParseError(text + "end\n");
    EXPECT_NE(error.find("too many objects and properties for the size of the form at 'A'"), std::string::npos)
        << error;

    // Many objects with a property each, as a form writer lays them out,
    // are taken.
    std::string real = "object a: TA\n";
    for (int i = 0; i < 40000; ++i)
        real += "  object timer" + std::to_string(i) + ": TTimer\n    Interval = 100\n  end\n";
    EXPECT_EQ(ParseError(real + "end\n"), "");
}

TEST(FormParserTest, ErrorsShowControlBytesAsCodes)
{
    // Byte 27 inside the stray word appears as #27, so the message carries no raw control
    // characters.
    EXPECT_EQ(ParseError("object a: TA\n  X = 1\n  'a\x1b" "[2J'\nend"),
              "f.dfm: line 3, column 3: expected a property, 'object' or 'end' but found ''a#27[2J''");
}
