/*
 * Keeps a form's source text beside its parsed tree, so lookups run on the tree and edits are made
 * by splicing the text at positions the parser recorded. The constructor parses the text and then
 * indexes the line starts, which lets Offset turn a 1-based line and column into a byte offset.
 * ReplaceBinary uses that offset to rewrite one binary block and returns the whole new text.
 */
#include "tools/spritetool/FormText.h"

#include <algorithm>

#include "platform/classes/FormParser.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/TextUtil.h"

namespace {
const TFormObject* Search(const TFormObject& object, const std::string& name)
{
    // The search is depth-first with each parent before its children; the first match wins, and
    // nameless objects never match.
    if (!object.Name.empty() && SameText(object.Name, name))
        return &object;
    for (const auto& child : object.Children)
        if (const TFormObject* found = Search(*child, name))
            return found;
    return nullptr;
}

} // namespace

TFormText::TFormText(std::string text, std::string fileName) : text_(std::move(text))
{
    root_ = TFormParser(text_, std::move(fileName)).ParseForm();
    // The lexer counts lines by '\n' and columns by bytes.
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n')
            lineStarts_.push_back(i + 1);
}

const TFormObject* TFormText::FindObject(const std::string& name) const
{
    return Search(*root_, name);
}

std::string TFormText::PathText(const TFormProperty& prop)
{
    std::string s;
    for (const std::string& part : prop.Path)
        s += (s.empty() ? "" : ".") + part;
    return s;
}

const TFormProperty* TFormText::FindProperty(const TFormObject& object, const std::string& path)
{
    for (const TFormProperty& prop : object.Properties)
        if (SameText(PathText(prop), path))
            return &prop;
    return nullptr;
}

std::size_t TFormText::Offset(const TFormPos& pos) const
{
    return lineStarts_[static_cast<std::size_t>(pos.Line - 1)] + static_cast<std::size_t>(pos.Column - 1);
}

std::size_t TFormText::BinaryEnd(std::size_t start) const
{
    // The parser accepted the block, so it holds only hex digits and blanks.
    return text_.find('}', start) + 1;
}

std::string TFormText::ReplaceBinary(const TFormProperty& prop, const std::vector<std::uint8_t>& bytes) const
{
    const std::size_t start = Offset(prop.Value.Pos);
    const std::size_t end = BinaryEnd(start);
    // Any CRLF in the file makes the new block use CRLF.
    const std::string eol = text_.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // Hex lines start two columns past the property's own start, so a property at column 3 gets
    // four spaces.
    const std::string indent(static_cast<std::size_t>(prop.Pos.Column - 1) + 2, ' ');

    std::string block = "{";
    static const char hex[] = "0123456789ABCDEF";
    // Each line holds up to BytesPerLine bytes as upper-case hex, high digit first, so 0xA7 is
    // written as 'A7'; with no bytes the block is '{}'.
    for (std::size_t at = 0; at < bytes.size(); at += TFormWriter::BytesPerLine) {
        block += eol + indent;
        const std::size_t stop = std::min(bytes.size(), at + TFormWriter::BytesPerLine);
        for (std::size_t i = at; i < stop; ++i) {
            block += hex[bytes[i] >> 4];
            block += hex[bytes[i] & 15];
        }
    }
    block += '}';
    // Everything before the block's start and after its '}' is copied unchanged.
    return text_.substr(0, start) + block + text_.substr(end);
}
