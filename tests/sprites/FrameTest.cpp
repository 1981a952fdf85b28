/*
 * Tests single frames held by a TFrameList. It checks how the transparent colour rewrites strip
 * and mask pixels and gives them back when it changes, and how Plot and PlotScaled draw through
 * the mask while leaving the canvas's device-context state as they found it. It also covers
 * round-half-to-even sizing under a scale and mirroring within the same pixels. Other tests follow
 * the temporary bitmap, which grows to fit the widest and tallest frames and lives only while
 * frames exist, and the 90-byte frame record that ReadData and WriteData exchange.
 */
#include "sprites/Frame.h"

#include <gtest/gtest.h>

#include "platform/classes/Streams.h"
#include "platform/graphics/Gdi.h"
#include "sprites/FrameList.h"
#include "tests/platform/graphics/PixelAssert.h"
#include "tests/sprites/FrameFixtures.h"

namespace {

using namespace frame_colours;

class FrameTest : public FrameTestBase {};

// One frame of [black, red, green] in a strip of Format.
struct OneFrame {
    // Builds a list with the given transparent colour and adds one 3x1 frame. The palette gives
    // pf8bit strips defined colours for black, red and green.
    OneFrame(TColor transparent, TPixelFormat format) : list(transparent)
    {
        const TPalette palette = DistinctPalette();
        auto bmp = MakeBitmap({{K, R, G}}, format, &palette);
        frame = list.Add("f", *bmp);
    }
    TFrameList list;
    // Points at the frame the list holds; it is not freed here.
    TFrame* frame;
};

} // namespace

// With black as the transparent colour the strip needs no change, since its transparent pixel is
// already black. Only the mask marks it white.
TEST_F(FrameTest, MaskForBlackMarksBlackPixelsAndLeavesTheStrip)
{
    for (TPixelFormat format : {pf32bit, pf8bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        OneFrame f(clBlack, format);
        EXPECT_TRUE(HasPixels(f.list.StripBitmap(), {{K, R, G}}));
        EXPECT_TRUE(HasPixels(f.list.MaskBitmap(), {{W, K, K}}));
    }
}

// Each step starts from the colour the previous step left, so the expected rows depend on the
// order. For example, going from red to black first gives red back, then going to lime blackens
// green.
TEST_F(FrameTest, MaskForAColourBlackensItsPixelsAndSwitchingGivesThemBack)
{
    struct Step {
        TColor color;
        std::vector<TColor> strip, mask;
    };
    const Step steps[] = {
        {clBlack, {K, R, G}, {W, K, K}}, // red back and opaque; black now transparent
        {clLime, {K, R, K}, {K, K, W}},
        {clRed, {K, K, G}, {K, W, K}}, // from one colour straight to another
    };
    for (TPixelFormat format : {pf32bit, pf8bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        OneFrame f(clRed, format);
        EXPECT_TRUE(HasPixels(f.list.StripBitmap(), {{K, K, G}}));
        EXPECT_TRUE(HasPixels(f.list.MaskBitmap(), {{K, W, K}}));
        for (const Step& s : steps) {
            SCOPED_TRACE(s.color);
            f.list.SetTransparentColor(s.color);
            EXPECT_EQ(f.list.TransparentColor(), s.color);
            EXPECT_TRUE(HasPixels(f.list.StripBitmap(), {s.strip}));
            EXPECT_TRUE(HasPixels(f.list.MaskBitmap(), {s.mask}));
        }
    }
}

// The frame lands on canvas columns 1 to 3. With transparency, the red pixel lets 0x123456
// through. Without it, the strip pixel, already blackened, is copied, so column 2 turns black.
TEST_F(FrameTest, TransparentPlotKeepsTheCanvasUnderTransparentPixels)
{
    for (TPixelFormat format : {pf32bit, pf8bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        OneFrame f(clRed, format);
        auto canvas = MakeBitmap({{W, W, 0x123456, W, W}});
        f.frame->Plot(canvas->Canvas(), 1, 0, true);
        EXPECT_TRUE(HasPixels(*canvas, {{W, K, 0x123456, G, W}}));

        f.frame->Plot(canvas->Canvas(), 1, 0, false);
        EXPECT_TRUE(HasPixels(*canvas, {{W, K, K, G, W}}));
    }
}

// Plot changes the canvas's background and text colours and palette, and the strip DC's palette,
// only for the duration of the call. The test gives the canvas unusual values to show that each is
// restored.
TEST_F(FrameTest, PlotPutsTheCanvasColoursAndPalettesBack)
{
    OneFrame f(clRed, pf8bit);
    auto canvas = Filled(4, 1, W);
    HDC dc = canvas->Canvas().Handle();
    SetBkColor(dc, clBlue);
    SetTextColor(dc, clLime);
    const TPalette own = DistinctPalette();
    SelectPalette(dc, &own, false);
    HDC stripDc = f.list.StripCanvas().Handle();
    const HPALETTE stripBefore = stripDc->Palette();

    f.frame->Plot(canvas->Canvas(), 0, 0, true);
    EXPECT_EQ(GetBkColor(dc), clBlue);
    EXPECT_EQ(GetTextColor(dc), clLime);
    EXPECT_EQ(dc->Palette(), &own);
    EXPECT_EQ(stripDc->Palette(), stripBefore);
    // Whatever colours the canvas had, the mask went in as white and black.
    EXPECT_TRUE(HasPixels(*canvas, {{K, W, G, W}}));
}

// PlotScaled draws at (1, 2) with the frame size times the scale, rounded half to even. For
// example, 3 x 0.5 = 1.5 rounds to 2, and 5 x 0.5 = 2.5 also rounds to 2. Every blue pixel must
// fall inside that rectangle, and their count must fill it.
TEST_F(FrameTest, ScaledSizesRoundHalfToEven)
{
    struct Case {
        int width, height;
        double scale;
        int coveredWidth, coveredHeight;
    };
    const Case cases[] = {
        {198, 116, 2.0, 396, 232},
        {3, 5, 0.5, 2, 2}, // 1.5 and 2.5 both go to 2
        {5, 7, 0.5, 2, 4}, // 2.5 -> 2, 3.5 -> 4
        {4, 4, 1.0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " by " << c.scale);
        TFrameList list(clBlack);
        TFrame* frame = list.Add("f", *Filled(c.width, c.height, B));
        auto canvas = Filled(400, 240, W);
        frame->PlotScaled(canvas->Canvas(), 1, 2, false, false, true, c.scale);

        int blue = 0;
        for (int y = 0; y < canvas->Height(); ++y)
            for (int x = 0; x < canvas->Width(); ++x)
                if (canvas->Pixel(x, y) == B) {
                    ++blue;
                    ASSERT_TRUE(x >= 1 && x < 1 + c.coveredWidth && y >= 2 && y < 2 + c.coveredHeight)
                        << "blue at (" << x << ", " << y << ")";
                }
        EXPECT_EQ(blue, c.coveredWidth * c.coveredHeight);
    }
}

// Mirroring flips the frame within its own rectangle, so the same canvas pixels, columns 1 to 3 of
// rows 1 and 2, are covered in every case.
TEST_F(FrameTest, MirroringDrawsIntoTheSamePixels)
{
    // Each pixel has its own colour so that every position can be traced, and none is black, so
    // with black transparent all pixels are opaque.
    constexpr TColor A = 0x0000A1, C = 0x0000C3, D = 0x0000D4, E = 0x0000E5, F = 0x0000F6;
    TFrameList list(clBlack);
    TFrame* frame = list.Add("f", *MakeBitmap({{A, B, C}, {D, E, F}}));
    struct Case {
        bool mirrorX, mirrorY;
        std::vector<TColor> top, bottom;
    };
    const Case cases[] = {
        {false, false, {A, B, C}, {D, E, F}},
        {true, false, {C, B, A}, {F, E, D}},
        {false, true, {D, E, F}, {A, B, C}},
        {true, true, {F, E, D}, {C, B, A}}, // half a turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mirror " << c.mirrorX << c.mirrorY);
        auto canvas = Filled(5, 4, W);
        frame->PlotScaled(canvas->Canvas(), 1, 1, c.mirrorX, c.mirrorY, true, 1.0);
        const std::vector<TColor> blank(5, W);
        EXPECT_TRUE(HasPixels(*canvas, {blank,
                                        {W, c.top[0], c.top[1], c.top[2], W},
                                        {W, c.bottom[0], c.bottom[1], c.bottom[2], W},
                                        blank}));
    }
}

// The temporary bitmap is (2w - 1) x (2h - 1), with w and h the largest width and height over all
// frames, taken separately. 198x116 gives 395x231. A 10x300 frame then raises only the height, to
// 599, and the width stays 395.
TEST_F(FrameTest, TempBitmapGrowsWithFramesAndLivesAsLongAsTheyDo)
{
    EXPECT_EQ(TempBitmap(), nullptr);
    {
        TFrameList list(clBlack);
        list.Add("logo", *Filled(198, 116, B));
        ASSERT_NE(TempBitmap(), nullptr);
        EXPECT_EQ(TempBitmap()->Width(), 395);
        EXPECT_EQ(TempBitmap()->Height(), 231);
        EXPECT_EQ(TempBitmap()->PixelFormat(), pf32bit);

        list.Add("tall", *Filled(10, 300, B));
        EXPECT_EQ(TempBitmap()->Width(), 395);
        EXPECT_EQ(TempBitmap()->Height(), 599);

        // An unread frame asks for -1 x -1 and changes nothing.
        auto unread = std::make_unique<TFrame>(&list);
        EXPECT_EQ(TempBitmapUsers(), 3);
        EXPECT_EQ(TempBitmap()->Width(), 395);
        EXPECT_EQ(TempBitmap()->Height(), 599);
        unread.reset();

        // Clear drops every user, which frees the bitmap. The next frame, 4x3, sizes it afresh at
        // 7x5.
        list.Clear();
        EXPECT_EQ(TempBitmapUsers(), 0);
        EXPECT_EQ(TempBitmap(), nullptr);

        list.Add("small", *Filled(4, 3, B));
        ASSERT_NE(TempBitmap(), nullptr);
        EXPECT_EQ(TempBitmap()->Width(), 7);
        EXPECT_EQ(TempBitmap()->Height(), 5);
    }
    // Destroying the list also frees the bitmap.
    EXPECT_EQ(TempBitmap(), nullptr);
}

// A frame without a list is refused with EFrame. The temporary bitmap is not touched: it keeps one
// user and the width 5 from the 3x3 frame, rather than growing to 99 for the 50x50 bitmap.
TEST_F(FrameTest, CreationWithoutAListFailsAndTouchesNothing)
{
    TFrameList list(clBlack);
    list.Add("f", *Filled(3, 3, B));
    const TBitmap* temp = TempBitmap();
    const auto bitmap = Filled(50, 50, B);
    try {
        TFrame frame(nullptr);
        FAIL() << "created without a list";
    } catch (const EFrame& e) {
        EXPECT_STREQ(e.what(), "Creation of frame failed. Framelist cannot be nil");
    }
    // The constructor that takes a name, bitmap and colour is refused too, and the list's strip
    // stays 3 wide.
    EXPECT_THROW(TFrame("g", nullptr, *bitmap, clBlack), EFrame);
    EXPECT_EQ(TempBitmapUsers(), 1);
    EXPECT_EQ(TempBitmap(), temp);
    EXPECT_EQ(TempBitmap()->Width(), 5);
    EXPECT_EQ(list.StripBitmap().Width(), 3);
}

// The record is 90 bytes: a zero test byte, the 81-byte stored name (length 5, then 80 bytes), and
// four 16-bit little-endian values from offset 82. The bytes 0x02 0x01 read as 258. The values are
// left, top, width and height, so 258, 3, 4, 6 becomes Rect(258, 3, 262, 9).
TEST_F(FrameTest, RecordIsWrittenLittleEndianAndReadBack)
{
    std::vector<std::uint8_t> record(90, 0);
    record[1] = 5;
    for (int i = 0; i < 5; ++i)
        record[2 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>("frame"[i]);
    const std::uint8_t cell[8] = {0x02, 0x01, 0x03, 0x00, 0x04, 0x00, 0x06, 0x00}; // 258, 3, 4, 6
    std::copy(cell, cell + 8, record.begin() + 82);

    TFrameList list(clBlack);
    TFrame frame(&list);
    TMemoryStream in(record);
    frame.ReadData(in);
    EXPECT_EQ(frame.Name(), TName("frame"));
    EXPECT_EQ(frame.Cell(), Rect(258, 3, 262, 9));
    // Reading a frame marks the list as having strip data and grows the temporary bitmap for a 4x6
    // frame to 7x11.
    EXPECT_TRUE(list.HasStripData());
    EXPECT_EQ(TempBitmap()->Width(), 7);
    EXPECT_EQ(TempBitmap()->Height(), 11);

    TMemoryStream out;
    frame.WriteData(out);
    EXPECT_EQ(out.Bytes(), record);
}

// ReadData checks the first byte before anything else. With 1 it throws after reading just that
// byte (Position 1), and the list gets no strip data.
TEST_F(FrameTest, RecordWithNonZeroTestByteFailsAtOnce)
{
    std::vector<std::uint8_t> record(90, 0);
    record[0] = 1;
    TFrameList list(clBlack);
    TFrame frame(&list);
    TMemoryStream in(record);
    try {
        frame.ReadData(in);
        FAIL() << "read a record with TestByte 1";
    } catch (const EFrame& e) {
        EXPECT_STREQ(e.what(), "Frame.ReadData: TestByte not equal to zero");
    }
    EXPECT_EQ(in.Position(), 1);
    EXPECT_FALSE(list.HasStripData());
}

// Assigning one frame from another copies the name and the cell coordinates as they stand, (2, 0,
// 5, 2) from the source list. The frame keeps its own list, and the target strip and mask are left
// alone.
TEST_F(FrameTest, AssignBetweenFramesCopiesNameAndCellOnly)
{
    TFrameList source(clBlack);
    source.Add("one", *Filled(2, 1, R));
    TFrame* from = source.Add("two", *Filled(3, 2, G));
    TFrameList target(clBlack);
    TFrame* to = target.Add("mine", *Filled(1, 1, B));

    to->Assign(*from);
    EXPECT_EQ(to->Name(), TName("two"));
    EXPECT_EQ(to->Cell(), Rect(2, 0, 5, 2));
    EXPECT_EQ(to->FrameList(), &target);
    EXPECT_TRUE(HasPixels(target.StripBitmap(), {{B}}));
    EXPECT_EQ(target.MaskBitmap().Width(), 1);

    // Anything but a frame goes to the frame's own bitmap, not its cell.
    to->Assign(*Filled(6, 6, R));
    // Width reports the frame's own bitmap, 6, while the cell keeps the width 3 taken from the
    // other frame.
    EXPECT_EQ(to->Width(), 6);
    EXPECT_EQ(to->Cell(), Rect(2, 0, 5, 2));
}
