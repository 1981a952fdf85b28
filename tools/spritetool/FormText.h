#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/FormTree.h"

// A form file as text together with its parsed tree, for inspecting and
// editing it without creating any of its objects, so that forms of classes
// the tool does not know keep every property. Edits return new text in
// which everything outside the edited spans is left as it was.
class TFormText {
public:
    // Parse errors are EParserError naming FileName, the line and the word.
    TFormText(std::string text, std::string fileName);

    const std::string& Text() const { return text_; }
    const TFormObject& Root() const { return *root_; }

    // The object of that name anywhere in the tree (ASCII case ignored), or
    // nullptr.
    const TFormObject* FindObject(const std::string& name) const;
    // The property whose dotted name is Path (ASCII case ignored), or nullptr.
    static const TFormProperty* FindProperty(const TFormObject& object, const std::string& path);
    static std::string PathText(const TFormProperty& prop);

    // The text with Prop's binary block replaced by Bytes, laid out as the
    // form writer lays out blocks, with the file's own line ends.
    std::string ReplaceBinary(const TFormProperty& prop, const std::vector<std::uint8_t>& bytes) const;

private:
    std::size_t Offset(const TFormPos& pos) const;
    // Offset just past the '}' of the binary block that starts at Start.
    std::size_t BinaryEnd(std::size_t start) const;

    std::string text_;
    std::vector<std::size_t> lineStarts_;
    std::unique_ptr<TFormObject> root_;
};
