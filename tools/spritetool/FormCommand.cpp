/*
 * Runs the form subcommands on a form file's text without creating its objects: list prints the
 * parsed tree, get writes one binary property's bytes to a file, and set splices new bytes into
 * the text and writes the form file back. Run dispatches by the first word. Each subcommand parses
 * its own line, answers --help before any other check, and loads the file through TFormText. For
 * get and set, FindBinary locates the property and needs the form path and the target as the first
 * two positional words.
 */
#include "tools/spritetool/FormCommand.h"

#include "platform/classes/FormLexer.h"
#include "platform/classes/TextUtil.h"
#include "tools/spritetool/CommandLine.h"
#include "tools/spritetool/FormText.h"
#include "tools/spritetool/ToolError.h"
#include "tools/spritetool/ToolFiles.h"

namespace {
const char* const GroupHelp =
    "Usage: spritetool form list FORM\n"
    "       spritetool form get FORM OBJECT.PROPERTY -o FILE\n"
    "       spritetool form set FORM OBJECT.PROPERTY FILE\n"
    "Run a subcommand with --help for details.\n";

const char* const ListHelp =
    "Usage: spritetool form list FORM\n"
    "Lists the objects of a form file (name: class), nested as they stand, with\n"
    "their properties as written; binary properties show their byte count.\n";

const char* const GetHelp =
    "Usage: spritetool form get FORM OBJECT.PROPERTY -o FILE\n"
    "Writes the bytes of a binary property (such as spriteLogo.FrameList.Data)\n"
    "of a form file to FILE.\n";

const char* const SetHelp =
    "Usage: spritetool form set FORM OBJECT.PROPERTY FILE\n"
    "Replaces the bytes of a binary property of a form file with the content of\n"
    "FILE; the rest of the form's text stays as it is.\n";

// Renders a value as the listing shows it: a set as '[a, b]', and a binary block only as its size,
// such as '1 byte' or '16 bytes'.
std::string ValueText(const TFormValue& value)
{
    switch (value.Type) {
    case TFormValue::Kind::Integer: return value.Text;
    case TFormValue::Kind::String: return QuotedFormText(value.Text);
    case TFormValue::Kind::Identifier: return value.Text;
    case TFormValue::Kind::Set: {
        std::string s = "[";
        for (const std::string& e : value.Elements)
            s += (s.size() > 1 ? ", " : "") + e;
        return s + "]";
    }
    case TFormValue::Kind::Binary:
        return std::to_string(value.Bytes.size()) + (value.Bytes.size() == 1 ? " byte" : " bytes");
    }
    // Reached only for a kind the switch does not list.
    return {};
}

TFormText LoadForm(const std::string& path)
{
    // Parse errors already name the file, the line and the word.
    return TFormText(TToolFiles::ReadText(path), path);
}
} // namespace

void TFormCommand::Run(const std::vector<std::string>& args, std::ostream& out)
{
    RunSubcommand("form", args, {{"list", &List}, {"get", &Get}, {"set", &Set}}, GroupHelp, out);
}

void TFormCommand::ListObject(const TFormObject& object, int indent, std::ostream& out)
{
    // Properties sit two spaces right of their object and each child level two more, so an object
    // at depth d starts at 2*d spaces.
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    out << pad << (object.Name.empty() ? "(no name)" : object.Name) << ": " << object.ClassName << "\n";
    for (const TFormProperty& prop : object.Properties)
        out << pad << "  " << TFormText::PathText(prop) << " = " << ValueText(prop.Value) << "\n";
    for (const auto& child : object.Children)
        ListObject(*child, indent + 2, out);
}

void TFormCommand::List(const std::vector<std::string>& args, std::ostream& out)
{
    const TCommandLine line("form list", args, {});
    if (line.Help()) {
        out << ListHelp;
        return;
    }
    line.RequirePositional(1, "FORM");
    ListObject(LoadForm(line.Positional()[0]).Root(), 0, out);
}

// The target splits at its first dot, so 'spriteLogo.FrameList.Data' looks for object 'spriteLogo'
// and property path 'FrameList.Data'. A target with no dot or an empty side is a usage error,
// while a failed lookup names the form file. Callers must check for two positional words first.
const TFormProperty& TFormCommand::FindBinary(const TFormText& form, const TCommandLine& line)
{
    const std::string& path = line.Positional()[0];
    const std::string& target = line.Positional()[1];
    const auto dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        line.Usage("expected OBJECT.PROPERTY, not '" + target + "'");
    const std::string objectName = target.substr(0, dot);
    const std::string propertyName = target.substr(dot + 1);
    const TFormObject* object = form.FindObject(objectName);
    if (!object)
        throw EToolError(path, "unknown object '" + objectName + "'");
    const TFormProperty* prop = TFormText::FindProperty(*object, propertyName);
    if (!prop)
        throw EToolError(path, "object '" + object->Name + "' has no property '" + propertyName + "'");
    if (prop->Value.Type != TFormValue::Kind::Binary)
        throw EToolError(path, "property '" + object->Name + "." + TFormText::PathText(*prop) +
                                   "' is not a binary property");
    return *prop;
}

void TFormCommand::Get(const std::vector<std::string>& args, std::ostream& out)
{
    const TCommandLine line("form get", args, {"-o"});
    if (line.Help()) {
        out << GetHelp;
        return;
    }
    // The positional shape is checked before -o, and both are checked before the form is read.
    line.RequirePositional(2, "FORM OBJECT.PROPERTY");
    const std::string output = line.RequireOption("-o");
    const std::string& path = line.Positional()[0];
    const TFormText form = LoadForm(path);
    // The bytes refer into form, which lives until Get returns.
    const std::vector<std::uint8_t>& bytes = FindBinary(form, line).Value.Bytes;
    TToolFiles::WriteBytes(output, bytes.data(), bytes.size());
}

void TFormCommand::Set(const std::vector<std::string>& args, std::ostream& out)
{
    const TCommandLine line("form set", args, {});
    if (line.Help()) {
        out << SetHelp;
        return;
    }
    line.RequirePositional(3, "FORM OBJECT.PROPERTY FILE");
    const std::string& path = line.Positional()[0];
    const std::string& source = line.Positional()[2];
    const TFormText form = LoadForm(path);
    // The target is found before the source file is read, so a wrong OBJECT.PROPERTY is reported
    // without reading FILE.
    const TFormProperty& prop = FindBinary(form, line);
    const std::vector<std::uint8_t> bytes = TToolFiles::ReadBytes(source);
    // A larger block would make a form that no reader takes back.
    if (bytes.size() > TFormLexer::MaxBinaryBytes)
        throw EToolError(source, "too large for a form's binary block (" + std::to_string(bytes.size()) +
                                     " bytes, at most " + std::to_string(TFormLexer::MaxBinaryBytes) + ")");
    // The new text overwrites the form file; form still holds the old text, which prop's positions
    // refer to.
    TToolFiles::WriteText(path, form.ReplaceBinary(prop, bytes));
}
