#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a word stands in a form file, 1-based.
struct TFormPos {
    int Line = 1;
    int Column = 1;
};

// One value of a form file as written, before any property gives it a meaning.
struct TFormValue {
    enum class Kind { Integer, String, Identifier, Set, Binary };
    Kind Type = Kind::Integer;
    std::int64_t Integer = 0;
    std::string Text;                  // a string, or an identifier
    std::vector<std::string> Elements; // a set
    std::vector<std::uint8_t> Bytes;   // a binary block
    TFormPos Pos;
};

// `Path = Value`; Path holds the dotted parts (ThreeD.Enabled).
struct TFormProperty {
    std::vector<std::string> Path;
    TFormValue Value;
    TFormPos Pos;
};

// `object Name: ClassName` ... `end`.
struct TFormObject {
    std::string Name;
    std::string ClassName;
    TFormPos NamePos;
    TFormPos ClassPos;
    std::vector<TFormProperty> Properties;
    std::vector<std::unique_ptr<TFormObject>> Children;
};
