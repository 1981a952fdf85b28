/*
 * Prints the sequences of a sequence list's Data block, read from a file, together with each
 * step's frame name, offsets and time. Run passes its arguments to RunSubcommand, which sends the
 * "show" subcommand to Show. Show reads the whole file into memory and builds a sprite with no
 * owner, whose About text sets the record form. It reads the list through that sprite and turns
 * any read failure into an EToolError that names the file. Only then does it write the listing to
 * the given stream.
 */
#include "tools/spritetool/SequenceCommand.h"

#include <cstdio>

#include "platform/classes/Streams.h"
#include "platform/classes/TextUtil.h"
#include "sprites/Spriteob.h"
#include "sprites/Sprsqnce.h"
#include "tools/spritetool/CommandLine.h"
#include "tools/spritetool/ToolError.h"
#include "tools/spritetool/ToolFiles.h"

namespace {
const char* const GroupHelp =
    "Usage: spritetool sequences show FILE [--about VERSION]\n"
    "Run a subcommand with --help for details.\n";

const char* const ShowHelp =
    "Usage: spritetool sequences show FILE [--about VERSION]\n"
    "Lists the sequences of a sequence list's Data block and their steps: frame\n"
    "name, DX, DY, DZ and Time in seconds.\n"
    "\n"
    "  --about VERSION   the sprite's About text the data was stored with\n"
    "                    (default 1.1d); before 1.1b the steps carry no DZ\n";

// Time in decimal: 12 significant digits hold the 40 bits of a stored time.
std::string Decimal(double value)
{
    // 32 bytes is more than "%.12g" ever writes, counting the sign, twelve digits, the point and
    // the exponent. For example, 0.1 prints as "0.1" rather than 0.10000000000000001.
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}
} // namespace

void TSequenceCommand::Run(const std::vector<std::string>& args, std::ostream& out)
{
    RunSubcommand("sequences", args, {{"show", &Show}}, GroupHelp, out);
}

void TSequenceCommand::Show(const std::vector<std::string>& args, std::ostream& out)
{
    // Help is checked before FILE is required, so "sequences show --help" works without a file.
    const TCommandLine line("sequences show", args, {"--about"});
    if (line.Help()) {
        out << ShowHelp;
        return;
    }
    line.RequirePositional(1, "FILE");
    const std::string& path = line.Positional()[0];
    const std::vector<std::uint8_t> bytes = TToolFiles::ReadBytes(path);

    // The record form follows the About text of the sprite the list belongs to.
    TSprite sprite(nullptr);
    // The About text must be set before ReadData runs. Without --about it falls back to
    // TSprite::Version.
    sprite.SetAbout(line.Option("--about").value_or(TSprite::Version));
    TSequenceList list(&sprite);
    try {
        // The stream reads the in-memory bytes. Any Exception from ReadData, such as one caused by
        // a truncated block, is rethrown with the path, so main prints one line that names the
        // file.
        TFixedBlockStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        list.ReadData(stream);
    } catch (const Exception& e) {
        throw EToolError(path, "not a valid sequence list block: " + e.Message);
    }

    out << "sequences: " << list.Count() << "\n";
    for (int i = 0; i < list.Count(); ++i) {
        const TSequence& sequence = *list.Items(i);
        // Names go through QuotedFormText, and the noun is singular only for a count of exactly
        // one.
        out << "sequence " << i << ": " << QuotedFormText(sequence.Name().Text()) << ", " << sequence.Count()
            << (sequence.Count() == 1 ? " step\n" : " steps\n");
        for (int s = 0; s < sequence.Count(); ++s) {
            const TFrameRef& step = *sequence.Items(s);
            out << "  step " << s << ": frame " << QuotedFormText(step.Name().Text()) << " DX " << step.DX() << " DY "
                << step.DY() << " DZ " << step.DZ() << " Time " << Decimal(step.Time().ToDouble()) << "\n";
        }
    }
}
