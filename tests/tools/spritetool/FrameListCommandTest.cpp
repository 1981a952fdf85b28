/*
 * Runs spritetool's framelist commands: build packs named BMP files into a frame list block, show
 * describes a block, and extract draws one frame back out as a BMP. Results are checked against
 * TFrameList's own WriteData output and against the source pictures from the fixture. The tests
 * cover the opaque and over-a-colour forms of extract, an RLE8 palette BMP made by ImageMagick,
 * and the mode and temporary files of the written output.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/classes/Streams.h"
#include "sprites/Sprframe.h"
#include "tests/tools/spritetool/SpritetoolFixture.h"

namespace {
class FrameListCommandTest : public SpritetoolTest {
protected:
    // a.bmp and b.bmp built into list.dat by the tool.
    void BuildAB()
    {
        SaveBmp("a.bmp", *FrameA());
        SaveBmp("b.bmp", *FrameB());
        // Each "name=file" argument adds one frame, in the order given.
        const TToolRun run = Run({"framelist", "build", "-o", "list.dat", "a=a.bmp", "b=b.bmp"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        ASSERT_EQ(run.Err, "");
    }
};
} // namespace

TEST_F(FrameListCommandTest, BuildWritesTheBlockOfTheFramesInTheOrderGiven)
{
    BuildAB();
    // Built the same way as the tool builds it, so the two blocks must match byte for byte.
    TFrameList expected(clBlack);
    expected.Add(TName("a"), *FrameA());
    expected.Add(TName("b"), *FrameB());
    TMemoryStream block;
    expected.WriteData(block);
    EXPECT_EQ(ReadBytes("list.dat"), block.Bytes());

    // The block keeps the pixels as they are: the transparent colour belongs
    // to the sprite, not to the block.
    const TToolRun green =
        Run({"framelist", "build", "--transparent", "00FF00", "-o", "green.dat", "a=a.bmp", "b=b.bmp"});
    // --transparent must not change the block's bytes.
    ASSERT_EQ(green.Status, 0) << green.Err;
    EXPECT_EQ(ReadBytes("green.dat"), block.Bytes());
}

TEST_F(FrameListCommandTest, ShowListsTheFramesAndTheStrip)
{
    BuildAB();
    const TToolRun run = Run({"framelist", "show", "list.dat"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Frames are laid side by side in one strip: a (4x3) at 0,0 and b (2x5) at 4,0, so the strip
    // is 4 + 2 = 6 wide and max(3, 5) = 5 tall.
    EXPECT_EQ(run.Out,
              "frames: 2\n"
              "frame 0: 'a' cell 0,0 size 4x3\n"
              "frame 1: 'b' cell 4,0 size 2x5\n"
              "strip: 6x5, 32 bits per pixel, palette 0 entries\n");

    SaveBmp("p.bmp", *Paletted());
    // The name's quote is doubled in show's output, as in 'it''s'.
    ASSERT_EQ(Run({"framelist", "build", "-o", "p.dat", "it's=p.bmp"}).Status, 0);
    EXPECT_EQ(Run({"framelist", "show", "p.dat"}).Out,
              "frames: 1\n"
              "frame 0: 'it''s' cell 0,0 size 3x2\n"
              "strip: 3x2, 8 bits per pixel, palette 256 entries\n");

    // An empty list, as the kit stores it: six zero bytes.
    WriteBytes("empty.dat", std::vector<std::uint8_t>(6, 0));
    // With no frames the strip is 0x0 and show prints no frame lines.
    EXPECT_EQ(Run({"framelist", "show", "empty.dat"}).Out, "frames: 0\nstrip: 0x0, 32 bits per pixel, palette 0 entries\n");
}

TEST_F(FrameListCommandTest, ExtractDrawsOneFrameOpaqueOrOverAColour)
{
    BuildAB();
    ASSERT_EQ(Run({"framelist", "extract", "list.dat", "b", "-o", "b-out.bmp"}).Status, 0);
    TBitmap b;
    b.LoadFromFile(Path("b-out.bmp"));
    EXPECT_TRUE(SamePixels(b, *FrameB()));

    // The --over colour is red, green and blue in hex, so "0000ff" is RGB(0, 0, 255). The
    // expectation paints the frame's black pixels, the default transparent colour, in that blue.
    const TToolRun over = Run({"framelist", "extract", "list.dat", "a", "-o", "a-over.bmp", "--over", "0000ff"});
    ASSERT_EQ(over.Status, 0) << over.Err;
    TBitmap a;
    a.LoadFromFile(Path("a-over.bmp"));
    // Drawing over a colour gives a 32-bit picture, whatever the strip's format.
    EXPECT_EQ(a.PixelFormat(), pf32bit);
    auto expected = FrameA();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            if (expected->Pixel(x, y) == clBlack)
                expected->SetPixel(x, y, RGB(0, 0, 255));
    EXPECT_TRUE(SamePixels(a, *expected));

    // Opaque keeps the strip's format and palette.
    SaveBmp("p.bmp", *Paletted());
    ASSERT_EQ(Run({"framelist", "build", "-o", "p.dat", "p=p.bmp"}).Status, 0);
    ASSERT_EQ(Run({"framelist", "extract", "p.dat", "p", "-o", "p-out.bmp"}).Status, 0);
    TBitmap p;
    p.LoadFromFile(Path("p-out.bmp"));
    // Opaque extract of an 8-bit strip keeps 8 bits per pixel.
    EXPECT_EQ(p.PixelFormat(), pf8bit);
    EXPECT_TRUE(SamePixels(p, *Paletted()));
}

TEST_F(FrameListCommandTest, ExtractWithAnotherTransparentColourLeavesThatColourOut)
{
    auto picture = FrameB();
    // The colour at (1, 2) becomes the transparent colour.
    const TColor key = picture->Pixel(1, 2);
    SaveBmp("b.bmp", *picture);
    ASSERT_EQ(Run({"framelist", "build", "-o", "b.dat", "b=b.bmp"}).Status, 0);
    char hex[8];
    // TColor keeps red in its low byte, so this prints red, green, blue, the same order as --over:
    // RGB(0x12, 0x34, 0x56) is "123456".
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
    const TToolRun run =
        Run({"framelist", "extract", "b.dat", "b", "-o", "out.bmp", "--over", "123456", "--transparent", hex});
    ASSERT_EQ(run.Status, 0) << run.Err;
    TBitmap out;
    out.LoadFromFile(Path("out.bmp"));
    // The expectation changes only pixel (1, 2), to the --over colour.
    picture->SetPixel(1, 2, RGB(0x12, 0x34, 0x56));
    EXPECT_TRUE(SamePixels(out, *picture));
}

TEST_F(FrameListCommandTest, BuildTakesThePaletteBmpImageMagickMakes)
{
    // Such a picture is stored RLE8-compressed, as users get it.
    const std::string make = "convert rose: -colors 200 -type Palette BMP3:'" + Path("logo.bmp") + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // Byte 30 is the low byte of the BMP info header's compression field, where 1 means RLE8.
    ASSERT_EQ(ReadBytes("logo.bmp")[30], 1); // compression RLE8
    const TToolRun run = Run({"framelist", "build", "-o", "logo.dat", "logo=logo.bmp"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The 200 colours come back as a 256-entry palette.
    EXPECT_EQ(Run({"framelist", "show", "logo.dat"}).Out,
              "frames: 1\n"
              "frame 0: 'logo' cell 0,0 size 70x46\n"
              "strip: 70x46, 8 bits per pixel, palette 256 entries\n");
}

TEST_F(FrameListCommandTest, OutputIsWrittenWholeWithTheUsersMaskAndNoTemporaryLeft)
{
    BuildAB();
    // umask can only be read by setting it, so it is set to 0 and then restored.
    const ::mode_t mask = ::umask(0);
    ::umask(mask);
    namespace fs = std::filesystem;
    // The output gets 0666 less the mask; a mask of 022 gives 0644.
    EXPECT_EQ(static_cast<::mode_t>(fs::status(Path("list.dat")).permissions()), 0666 & ~mask);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path("")))
        if (entry.path().filename().string().rfind("tool.", 0) != 0) // the runner's captured output
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The sorted listing must hold the two inputs and the output only, with no temporary file left
    // behind.
    EXPECT_EQ(names, (std::vector<std::string>{"a.bmp", "b.bmp", "list.dat"}));
}
