/*
 * Checks the tool's command-line contract. Each listed command and subcommand must answer --help
 * with status 0, a usage line at the start of standard output and nothing on standard error. Bad
 * inputs are made in the scratch folder: a good frame list block cut short or patched, hand-built
 * BMP files, broken or oversized forms, and names holding control characters. Each must fail with
 * status 1, no standard output and exactly one error line.
 */
#include <gtest/gtest.h>

#include "platform/classes/Streams.h"
#include "sprites/Sprframe.h"
#include "tests/tools/spritetool/SpritetoolFixture.h"

namespace {
// A serialized frame list holding only frame "a" from FrameA, built with clBlack.
std::vector<std::uint8_t> FrameListBlock()
{
    TFrameList list(clBlack);
    list.Add(TName("a"), *SpritetoolTest::FrameA());
    TMemoryStream block;
    list.WriteData(block);
    return block.Bytes();
}

// TWidget is a class render does not know, Blob.Data is a binary property and Count is not; the
// cases rely on each of these.
const char* const WidgetForm = "object frmX: TfrmX\n"
                               "  object widgetOne: TWidget\n"
                               "    Blob.Data = {0102}\n"
                               "    Count = 4\n"
                               "  end\n"
                               "end\n";

struct BadCase {
    std::vector<std::string> Args;
    std::string Err; // the whole line, without "spritetool: " and the line end
};
} // namespace

using SpritetoolMainTest = SpritetoolTest;

TEST_F(SpritetoolMainTest, EveryCommandHasHelp)
{
    // The empty argument list stands for the top-level command.
    const std::vector<std::vector<std::string>> commands = {
        {},
        {"framelist"},
        {"framelist", "build"},
        {"framelist", "show"},
        {"framelist", "extract"},
        {"sequences"},
        {"sequences", "show"},
        {"form"},
        {"form", "list"},
        {"form", "get"},
        {"form", "set"},
        {"render"},
    };
    // Taken by value, so adding --help leaves the table as it is.
    for (std::vector<std::string> args : commands) {
        std::string usage = "Usage: spritetool";
        for (const std::string& a : args)
            usage += " " + a;
        args.push_back("--help");
        const TToolRun run = Run(args);
        EXPECT_EQ(run.Status, 0) << usage;
        // rfind from position 0 tests that Out begins with the usage; for {"form", "get"} that is
        // "Usage: spritetool form get".
        EXPECT_EQ(run.Out.rfind(usage, 0), 0u) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
}

TEST_F(SpritetoolMainTest, BadInputFailsWithOneLineNamingTheFileAndTheProblem)
{
    const std::vector<std::uint8_t> block = FrameListBlock();
    WriteBytes("list.dat", block);
    // Only the first 120 bytes, so reading runs out.
    WriteBytes("short.dat", std::vector<std::uint8_t>(block.begin(), block.begin() + 120));
    std::vector<std::uint8_t> badTest = block;
    // Byte 2 follows the two-byte count; its case expects the reader to reject it as a nonzero
    // TestByte.
    badTest[2] = 1;
    WriteBytes("badtest.dat", badTest);
    std::vector<std::uint8_t> notBm = block;
    // Byte 2 + 90 + 4 = 96 lies where its case expects the frame's picture to begin with "BM".
    notBm[2 + 90 + 4] = 'X';
    WriteBytes("notbm.dat", notBm);
    WriteText("text.bmp", "this is not a picture\n");
    WriteText("empty.bmp", "");
    // Count 1 and a name of length 4, of which only 2 characters are present.
    WriteBytes("seqshort.dat", {1, 0, 4, 'W', 'a'});
    WriteText("widget.txt", WidgetForm);
    WriteText("broken.txt", "object frmX: TfrmX\n  Caption 'x'\nend\n");
    std::string shortBlock;
    for (int i = 0; i < 50; ++i) {
        static const char hex[] = "0123456789ABCDEF";
        shortBlock += hex[block[static_cast<std::size_t>(i)] >> 4];
        // Each of the first 50 bytes becomes two uppercase hex digits, high half first, so 0x1A
        // gives "1A"; the form thus holds a cut-down frame list block.
        shortBlock += hex[block[static_cast<std::size_t>(i)] & 15];
    }
    WriteText("shortsprite.txt", "object frmX: TfrmX\n"
                                 "  object spriteOne: TSprite\n"
                                 "    FrameList.Data = {" + shortBlock + "}\n"
                                 "  end\n"
                                 "end\n");
    WriteText("nobox.txt", "object frmX: TfrmX\n  object spriteOne: TSprite\n  end\nend\n");
    // Sizes too large for render, once as a sprite box and once as the form's client area;
    // bigform.txt has no sbBig, and its case still expects the size error.
    WriteText("bigbox.txt", "object frmX: TfrmX\n  object sbBig: TSpriteBox\n    Width = 8192\n    Height = 8192\n"
                            "  end\nend\n");
    WriteText("bigform.txt", "object frmX: TfrmX\n  ClientWidth = 8192\n  ClientHeight = 8192\nend\n");
    // A quoted token holding ESC and BEL; the cases expect such characters, here and in a file
    // name, to be shown as #27 and #7.
    WriteText("escform.txt", "'\x1b]0;owned\x07'\n");
    // A bottom-up RLE8 picture of 2 x 1 whose run of 3 overruns its row of 4
    // stored bytes after a first run of 2.
    std::vector<std::uint8_t> rle = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 58, 0, 0, 0, // file header
                                     40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0};
    rle.resize(50, 0);
    // Offset 46 is the count of colours used, here 1; the four zero bytes from offset 54 make that
    // entry black.
    rle[46] = 1; // one table entry, black
    rle.resize(58, 0);
    // A run of 2 and then a run of 3 of colour 0 ask for 5 bytes in a row stored as 2 pixels
    // padded to 4; 0x00 0x01 ends the bitmap.
    rle.insert(rle.end(), {0x02, 0x00, 0x03, 0x00, 0x00, 0x01});
    WriteBytes("rle.bmp", rle);
    // A 1 x 1 picture at 16 bits per pixel with its header ending at 54; resizing to 58 leaves
    // compression 0 and one 4-byte row.
    std::vector<std::uint8_t> sixteen = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0,
                                         1, 0, 0, 0, 1, 0, 16, 0};
    sixteen.resize(58, 0);
    WriteBytes("sixteen.bmp", sixteen);

    const std::vector<BadCase> cases = {
        {{"framelist", "build", "-o", "out.dat", "a=text.bmp"},
         "text.bmp: not a readable BMP file: the file does not begin with \"BM\""},
        {{"framelist", "build", "-o", "out.dat", "a=rle.bmp"},
         "rle.bmp: not a readable BMP file: RLE data runs past the end of a row"},
        {{"framelist", "build", "-o", "out.dat", "a=sixteen.bmp"},
         "sixteen.bmp: not a readable BMP file: 16 bits per pixel is not supported"},
        {{"framelist", "build", "-o", "out.dat", "a=esc\x1b[2J.bmp"},
         "esc#27[2J.bmp: cannot open: No such file or directory"},
        {{"framelist", "build", "-o", "out.dat", "a=empty.bmp"}, "empty.bmp: not a readable BMP file: the file is empty"},
        {{"framelist", "build", "-o", "out.dat", "a=gone.bmp"}, "gone.bmp: cannot open: No such file or directory"},
        {{"framelist", "build", "-o", "out.dat", "a.bmp"},
         "framelist build: expected NAME=FILE.bmp, not 'a.bmp' (see spritetool framelist build --help)"},
        {{"framelist", "build", "a=a.bmp"}, "framelist build: missing -o FILE (see spritetool framelist build --help)"},
        {{"framelist", "build", "-o", "out.dat", "--transparent", "red", "a=a.bmp"},
         "framelist build: option '--transparent' wants a colour as RRGGBB, not 'red' (see spritetool framelist "
         "build --help)"},
        {{"framelist", "show", "short.dat"}, "short.dat: not a valid frame list block: Stream read error"},
        {{"framelist", "show", "badtest.dat"},
         "badtest.dat: not a valid frame list block: Frame.ReadData: TestByte not equal to zero"},
        {{"framelist", "show", "notbm.dat"},
         "notbm.dat: not a valid frame list block: the file does not begin with \"BM\""},
        {{"framelist", "show", "gone.dat"}, "gone.dat: cannot open: No such file or directory"},
        {{"framelist", "show", "."}, ".: is a directory"},
        {{"framelist", "extract", "list.dat", "b", "-o", "b.bmp"}, "list.dat: no frame named 'b'"},
        {{"sequences", "show", "seqshort.dat"}, "seqshort.dat: not a valid sequence list block: Stream read error"},
        {{"sequences", "show", "gone.dat"}, "gone.dat: cannot open: No such file or directory"},
        {{"form", "list", "broken.txt"}, "broken.txt: line 2, column 11: expected '=' but found ''x''"},
        {{"form", "list", "gone.txt"}, "gone.txt: cannot open: No such file or directory"},
        {{"form", "get", "widget.txt", "nobody.Blob.Data", "-o", "x.dat"}, "widget.txt: unknown object 'nobody'"},
        {{"form", "get", "widget.txt", "widgetOne.Nothing", "-o", "x.dat"},
         "widget.txt: object 'widgetOne' has no property 'Nothing'"},
        {{"form", "get", "widget.txt", "widgetOne.Count", "-o", "x.dat"},
         "widget.txt: property 'widgetOne.Count' is not a binary property"},
        {{"form", "get", "widget.txt", "widgetOne", "-o", "x.dat"}, "form get: expected OBJECT.PROPERTY, not 'widgetOne' (see spritetool form get --help)"},
        {{"form", "set", "widget.txt", "widgetOne.Blob.Data", "gone.dat"},
         "gone.dat: cannot open: No such file or directory"},
        {{"form", "set", "widget.txt", "nobody.Blob.Data", "list.dat"}, "widget.txt: unknown object 'nobody'"},
        {{"render", "widget.txt", "widgetOne", "-o", "x.bmp"},
         "widget.txt: line 2, column 21: unknown class 'TWidget'"},
        {{"render", "shortsprite.txt", "sbBack", "-o", "x.bmp"}, "shortsprite.txt: Stream read error"},
        {{"render", "nobox.txt", "sbBack", "-o", "x.bmp"}, "nobox.txt: no sprite box named 'sbBack'"},
        {{"render", "nobox.txt", "spriteOne", "-o", "x.bmp"}, "nobox.txt: 'spriteOne' is a TSprite, not a sprite box"},
        {{"render", "bigbox.txt", "sbBig", "-o", "x.bmp"},
         "bigbox.txt: sprite box 'sbBig' of 8192 x 8192 pixels is larger than render takes (16777216 pixels)"},
        {{"render", "bigform.txt", "sbBig", "-o", "x.bmp"},
         "bigform.txt: a form of 8192 x 8192 pixels is larger than render takes (16777216 pixels)"},
        {{"render", "escform.txt", "sbBig", "-o", "x.bmp"},
         "escform.txt: line 1, column 1: expected 'object' but found ''#27]0;owned#7''"},
        {{"paint"}, "unknown command 'paint' (see spritetool --help)"},
        {{"form", "move"}, "form: unknown subcommand 'move' (see spritetool form --help)"},
    };
    for (const BadCase& c : cases) {
        std::string shown;
        for (const std::string& a : c.Args)
            shown += " " + a;
        const TToolRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 1) << shown;
        EXPECT_EQ(run.Out, "") << shown;
        EXPECT_EQ(run.Err, "spritetool: " + c.Err + "\n") << shown;
    }
    // A failed set leaves the form as it was.
    EXPECT_EQ(ReadText("widget.txt"), WidgetForm);
}
