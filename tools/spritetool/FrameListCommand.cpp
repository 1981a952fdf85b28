/*
 * Implements the framelist subcommands over a frame list's Data block, which is read and written
 * as raw bytes through memory streams. build loads each NAME=FILE.bmp into a TFrameList in
 * command-line order and writes the list's block. show reads a block and prints its frames and
 * strip. extract draws one frame into a new bitmap and saves it as a BMP file. The loaders turn
 * library exceptions into EToolError naming the file, so each failure reports which input was bad.
 */
#include "tools/spritetool/FrameListCommand.h"

#include <memory>

#include "platform/classes/Streams.h"
#include "platform/classes/TextUtil.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Palette.h"
#include "sprites/Sprframe.h"
#include "tools/spritetool/CommandLine.h"
#include "tools/spritetool/ToolError.h"
#include "tools/spritetool/ToolFiles.h"

namespace {
const char* const GroupHelp =
    "Usage: spritetool framelist build -o OUT [--transparent RRGGBB] NAME=FILE.bmp ...\n"
    "       spritetool framelist show FILE\n"
    "       spritetool framelist extract FILE NAME -o OUT.bmp [--over RRGGBB] [--transparent RRGGBB]\n"
    "A frame list's Data block: the frames' names and cells, then the strip bitmap.\n"
    "Run a subcommand with --help for details.\n";

const char* const BuildHelp =
    "Usage: spritetool framelist build -o OUT [--transparent RRGGBB] NAME=FILE.bmp ...\n"
    "Writes a frame list's Data block to OUT, one frame per NAME=FILE.bmp in the\n"
    "order given, placed side by side in one strip; the first bitmap decides the\n"
    "strip's pixel format and palette. Names longer than 80 characters are cut.\n"
    "\n"
    "  -o OUT                  the block to write\n"
    "  --transparent RRGGBB    the frames' transparent colour (default 000000,\n"
    "                          black); the block stores the pixels as they are\n";

const char* const ShowHelp =
    "Usage: spritetool framelist show FILE\n"
    "Lists a frame list's Data block: the frame count, each frame's name, cell\n"
    "and size, and the strip's size, bits per pixel and palette size.\n";

const char* const ExtractHelp =
    "Usage: spritetool framelist extract FILE NAME -o OUT.bmp [--over RRGGBB] [--transparent RRGGBB]\n"
    "Writes the frame NAME of the Data block FILE as a BMP file: drawn opaque in\n"
    "the strip's own pixel format, or with --over as a 32-bit picture of the\n"
    "frame drawn transparent over that background colour.\n"
    "\n"
    "  -o OUT.bmp              the BMP file to write\n"
    "  --over RRGGBB           background colour for a transparent draw\n"
    "  --transparent RRGGBB    the frames' transparent colour (default 000000)\n";

std::unique_ptr<TBitmap> LoadBitmap(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = TToolFiles::ReadBytes(path);
    // The BMP reader takes no bytes as an empty bitmap; as a frame's source
    // that is a mistake.
    if (bytes.empty())
        throw EToolError(path, "not a readable BMP file: the file is empty");
    auto bitmap = std::make_unique<TBitmap>();
    try {
        // The bitmap is parsed from the bytes held in memory, so any library Exception is caught
        // here and rewrapped with the path.
        TFixedBlockStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        bitmap->LoadFromStream(stream);
    } catch (const Exception& e) {
        throw EToolError(path, "not a readable BMP file: " + Problem(e));
    }
    return bitmap;
}

std::unique_ptr<TFrameList> LoadFrameList(const std::string& path, TColor transparent)
{
    const std::vector<std::uint8_t> bytes = TToolFiles::ReadBytes(path);
    // The transparent colour is fixed when the list is created, before its data is read.
    auto list = std::make_unique<TFrameList>(transparent);
    try {
        TFixedBlockStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        list->ReadData(stream);
    } catch (const Exception& e) {
        throw EToolError(path, "not a valid frame list block: " + Problem(e));
    }
    return list;
}

void SaveBitmap(const std::string& path, const TBitmap& bitmap)
{
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    // Writes exactly the bytes the stream holds.
    TToolFiles::WriteBytes(path, stream.Memory(), stream.Bytes().size());
}
} // namespace

void TFrameListCommand::Run(const std::vector<std::string>& args, std::ostream& out)
{
    RunSubcommand("framelist", args, {{"build", &Build}, {"show", &Show}, {"extract", &Extract}}, GroupHelp, out);
}

void TFrameListCommand::Build(const std::vector<std::string>& args, std::ostream& out)
{
    const TCommandLine line("framelist build", args, {"-o", "--transparent"});
    if (line.Help()) {
        out << BuildHelp;
        return;
    }
    // -o is checked before the frames, so a missing output is reported even when no frames are
    // given.
    const std::string output = line.RequireOption("-o");
    const TColor transparent = line.ColorOption("--transparent", clBlack);
    if (line.Positional().empty())
        line.Usage("expected at least one NAME=FILE.bmp");

    TFrameList list(transparent);
    for (const std::string& item : line.Positional()) {
        // The item splits at its first '=', so 'a=b=c.bmp' is frame 'a' from file 'b=c.bmp'; this
        // code does not reject an empty name before the '='.
        const auto eq = item.find('=');
        if (eq == std::string::npos)
            line.Usage("expected NAME=FILE.bmp, not '" + item + "'");
        const std::string path = item.substr(eq + 1);
        // Each bitmap is loaded and added before the next file is read, so the first failure stops
        // the build.
        const auto bitmap = LoadBitmap(path);
        try {
            list.Add(TName(item.substr(0, eq)), *bitmap);
        } catch (const Exception& e) {
            // Errors from Add are reported against the bitmap's path.
            throw EToolError(path, "cannot add the frame: " + e.Message);
        }
    }
    // The output is written only after every frame is in, so a failed build does not write OUT.
    TMemoryStream block;
    list.WriteData(block);
    TToolFiles::WriteBytes(output, block.Memory(), block.Bytes().size());
}

void TFrameListCommand::Show(const std::vector<std::string>& args, std::ostream& out)
{
    const TCommandLine line("framelist show", args, {});
    if (line.Help()) {
        out << ShowHelp;
        return;
    }
    line.RequirePositional(1, "FILE");
    // The transparent colour does not matter for a listing, so black is passed.
    const auto list = LoadFrameList(line.Positional()[0], clBlack);
    out << "frames: " << list->Count() << "\n";
    for (int i = 0; i < list->Count(); ++i) {
        const TFrame& frame = *list->GetFrame(i);
        out << "frame " << i << ": " << QuotedFormText(frame.Name().Text()) << " cell " << frame.StripX() << ","
            << frame.StripY() << " size " << frame.FrameWidth() << "x" << frame.FrameHeight() << "\n";
    }
    const TBitmap& strip = list->StripBitmap();
    const HPALETTE palette = strip.Palette();
    // A strip without a palette reports 0 entries.
    out << "strip: " << strip.Width() << "x" << strip.Height() << ", " << BitsPerPixel(strip.PixelFormat())
        << " bits per pixel, palette " << (palette ? palette->Count() : 0) << " entries\n";
}

void TFrameListCommand::Extract(const std::vector<std::string>& args, std::ostream& out)
{
    const TCommandLine line("framelist extract", args, {"-o", "--over", "--transparent"});
    if (line.Help()) {
        out << ExtractHelp;
        return;
    }
    line.RequirePositional(2, "FILE NAME");
    const std::string output = line.RequireOption("-o");
    const TColor transparent = line.ColorOption("--transparent", clBlack);
    // The presence of --over alone decides the mode; ColorOption still checks the value, and
    // background is used only when over is set.
    const bool over = line.Option("--over").has_value();
    const TColor background = line.ColorOption("--over", clBlack);

    const std::string& path = line.Positional()[0];
    const auto list = LoadFrameList(path, transparent);
    const int index = list->IndexOf(TName(line.Positional()[1]));
    if (index < 0)
        throw EToolError(path, "no frame named " + QuotedFormText(line.Positional()[1]));
    TFrame& frame = *list->GetFrame(index);
    // A frame with no width or height is refused before a bitmap of that size is created.
    if (frame.FrameWidth() <= 0 || frame.FrameHeight() <= 0)
        throw EToolError(path, "frame " + QuotedFormText(frame.Name().Text()) + " has no pixels");

    const TBitmap& strip = list->StripBitmap();
    // Opaque: the strip's own format and palette, so the copy is exact.
    TBitmap picture(frame.FrameWidth(), frame.FrameHeight(), over ? pf32bit : strip.PixelFormat());
    // Only an opaque copy takes the strip's palette; the 32-bit picture used with --over needs
    // none.
    if (!over && strip.Palette())
        picture.SetPalette(*strip.Palette());
    if (over) {
        // The background fills the whole picture first, so it shows wherever the transparent draw
        // leaves pixels untouched.
        picture.Canvas().Brush().SetColor(background);
        picture.Canvas().FillRect(Rect(0, 0, picture.Width(), picture.Height()));
    }
    // The last argument makes the draw transparent only in --over mode.
    frame.Plot(picture.Canvas(), 0, 0, over);
    SaveBitmap(output, picture);
}
