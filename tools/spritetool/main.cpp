// spritetool: makes and inspects the sprite kit's data without a form
// designer. Every failure is one line on standard error and exit status 1.

#include <exception>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "tools/spritetool/FormCommand.h"
#include "tools/spritetool/FrameListCommand.h"
#include "tools/spritetool/RenderCommand.h"
#include "tools/spritetool/SequenceCommand.h"
#include "tools/spritetool/ToolError.h"

namespace {
const char* const Help =
    "Usage: spritetool COMMAND ...\n"
    "Makes and inspects the sprite kit's data: frame lists, sequence lists and\n"
    "form files.\n"
    "\n"
    "  framelist build -o OUT [--transparent RRGGBB] NAME=FILE.bmp ...\n"
    "  framelist show FILE\n"
    "  framelist extract FILE NAME -o OUT.bmp [--over RRGGBB]\n"
    "  sequences show FILE [--about VERSION]\n"
    "  form list FORM\n"
    "  form get FORM OBJECT.PROPERTY -o FILE\n"
    "  form set FORM OBJECT.PROPERTY FILE\n"
    "  render FORM BOX -o OUT.bmp\n"
    "\n"
    "Each command takes --help.\n";

// A message on one line, whatever its text holds: line breaks become spaces
// and every other control byte is shown as #code, so no file name or string
// from a form can send escape sequences to the terminal.
std::string OneLine(const std::string& message)
{
    std::string line;
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r')
            line += ' ';
        else if (u < 32 || u == 127)
            line += "#" + std::to_string(u);
        else
            line += c;
    }
    return line;
}

void Dispatch(const std::vector<std::string>& args, std::ostream& out)
{
    const std::string command = args.empty() ? std::string() : args[0];
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (command == "framelist")
        TFrameListCommand::Run(rest, out);
    else if (command == "sequences")
        TSequenceCommand::Run(rest, out);
    else if (command == "form")
        TFormCommand::Run(rest, out);
    else if (command == "render")
        TRenderCommand::Run(rest, out);
    else if (command == "--help" || command == "-h")
        out << Help;
    else
        throw Exception((command.empty() ? std::string("missing command") : "unknown command '" + command + "'") +
                        " (see spritetool --help)");
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Output is collected first so that a failure half-way prints nothing
    // but its one line.
    std::ostringstream out;
    try {
        Dispatch(args, out);
    } catch (const Exception& e) {
        std::cerr << "spritetool: " << OneLine(Problem(e)) << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "spritetool: out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "spritetool: " << OneLine(e.what()) << "\n";
        return 1;
    }
    std::cout << out.str();
    return std::cout.flush() ? 0 : 1;
}
