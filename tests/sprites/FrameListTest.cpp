/*
 * Tests TFrameList, which packs every added bitmap side by side into one strip bitmap, with a
 * monochrome mask bitmap of the same layout, and records where each frame sits as a cell
 * rectangle. Cells run left to right from x = 0, each starting where the previous one ends, all
 * with top 0. The strip is as tall as the tallest frame. The tests trace adding, destroying,
 * clearing, assigning, name lookup, the transparent colour and the stored "Data" property. They
 * also check the temporary bitmap and its user count, read through the fixture's TempBitmap and
 * TempBitmapUsers, so that a failed add leaves both as they were.
 */
#include "sprites/FrameList.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Filer.h"
#include "tests/platform/graphics/PixelAssert.h"
#include "tests/sprites/FrameFixtures.h"

namespace {

using namespace frame_colours;

class FrameListTest : public FrameTestBase {};

} // namespace

// The first frame sets the strip's pixel format and palette. No pixel is black, the transparent
// colour, so every mask pixel is 0 (black).
TEST_F(FrameListTest, FirstAddMakesTheStripACopyOfTheBitmap)
{
    const TPalette palette = DistinctPalette();
    auto bmp = MakeBitmap({{R, G}, {B, W}}, pf8bit, &palette);
    TFrameList list(clBlack);
    TFrame* frame = list.Add("first", *bmp);

    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetFrame(0), frame);
    EXPECT_EQ(frame->Cell(), Rect(0, 0, 2, 2));
    const TBitmap& strip = list.StripBitmap();
    EXPECT_EQ(strip.PixelFormat(), pf8bit);
    ASSERT_NE(strip.Palette(), nullptr);
    EXPECT_EQ(*strip.Palette(), palette);
    // In pf8bit each pixel is one palette-index byte, so comparing 2 bytes per row shows that the
    // indices were copied as they are and not remapped.
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(strip.ScanLine(y), bmp->ScanLine(y), 2), 0) << "row " << y;
    EXPECT_TRUE(list.MaskBitmap().Monochrome());
    EXPECT_TRUE(HasPixels(list.MaskBitmap(), {{K, K}, {K, K}}));
}

// Frames of widths 2, 3 and 1 give cells x 0..2, 2..5 and 5..6. The strip grows to height 2 only
// when the 2-row frame arrives, and the 1-row frames keep cells of height 1.
TEST_F(FrameListTest, LaterAddsWidenTheStripAndRaiseItOnlyAsFarAsNeeded)
{
    TFrameList list(clRed);
    list.Add("a", *MakeBitmap({{G, R}}));
    TFrame* second = list.Add("b", *MakeBitmap({{B, R, B}, {R, G, G}}));
    TFrame* third = list.Add("c", *MakeBitmap({{G}}));

    EXPECT_EQ(second->Cell(), Rect(2, 0, 5, 2));
    EXPECT_EQ(third->Cell(), Rect(5, 0, 6, 1));
    // Red is transparent: black in the strip, 1 in the mask.
    EXPECT_TRUE(HasPixels(list.StripBitmap(), {{G, K, B, K, B, G}, {K, K, K, G, G, K}}));
    // Space below a shorter frame, such as column 0 of row 1, is black in the strip and black in
    // the mask. A transparent pixel is also black in the strip but white in the mask.
    EXPECT_TRUE(HasPixels(list.MaskBitmap(), {{K, W, K, W, K, K}, {K, K, W, K, K, K}}));
}

TEST_F(FrameListTest, DestroyingOneFrameClosesItsGap)
{
    TTestFrameList list(clRed);
    list.Add("a", *MakeBitmap({{G, B}}));
    list.Add("b", *MakeBitmap({{R, R, G}, {B, B, B}}));
    list.Add("c", *MakeBitmap({{R}, {B}}));

    list.DestroyFrame(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetFrame(0)->Cell(), Rect(0, 0, 2, 1));
    EXPECT_EQ(list.GetFrame(1)->Cell(), Rect(2, 0, 3, 2));
    // The red top pixel of "c" is transparent, so it appears as black in the strip and white in
    // the mask.
    EXPECT_TRUE(HasPixels(list.StripBitmap(), {{G, B, K}, {K, K, B}}));
    EXPECT_TRUE(HasPixels(list.MaskBitmap(), {{K, K, W}, {K, K, K}}));

    // Destroying frame 0 shifts "c" again, to x 0..1.
    list.DestroyFrame(0);
    EXPECT_EQ(list.GetFrame(0)->Cell(), Rect(0, 0, 1, 2));
    EXPECT_TRUE(HasPixels(list.StripBitmap(), {{K}, {B}}));

    // The last frame leaves a strip of width 0 that keeps its height; Clear
    // on the empty list changes nothing.
    list.DestroyFrame(0);
    EXPECT_EQ(list.StripBitmap().Width(), 0);
    EXPECT_EQ(list.StripBitmap().Height(), 2);
    EXPECT_EQ(list.MaskBitmap().Height(), 2);
    list.Clear();
    EXPECT_EQ(list.StripBitmap().Height(), 2);
}

// Clear frees every frame, and with no frame left the temporary bitmap is released (nullptr).
// Unlike destroying frames one by one, which kept a height of 2, Clear leaves both strips 0 x 0.
TEST_F(FrameListTest, ClearFreesEveryFrameAndEmptiesBothStrips)
{
    TFrameList list(clBlack);
    list.Add("a", *Filled(3, 2, R));
    list.Add("b", *Filled(2, 4, G));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(TempBitmap(), nullptr);
    EXPECT_TRUE(list.StripBitmap().Empty());
    EXPECT_EQ(list.StripBitmap().Height(), 0);
    EXPECT_EQ(list.MaskBitmap().Width(), 0);
    EXPECT_EQ(list.MaskBitmap().Height(), 0);
    // Clearing reports false once Clear has returned.
    EXPECT_FALSE(list.Clearing());

    // A cleared list starts over at the left.
    EXPECT_EQ(list.Add("c", *Filled(1, 1, B))->Cell(), Rect(0, 0, 1, 1));
}

// Assign replaces the target's own 5x5 frame with copies of the source's frames, cells, strip,
// mask and transparent colour.
TEST_F(FrameListTest, AssignCopiesColourStripsAndFrames)
{
    TFrameList source(clRed);
    source.Add("a", *MakeBitmap({{R, G}}));
    source.Add("b", *MakeBitmap({{B}, {R}}));
    TFrameList target(clBlack);
    target.Add("old", *Filled(5, 5, W));

    target.Assign(source);
    EXPECT_EQ(target.TransparentColor(), clRed);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.GetFrame(1)->Name(), TName("b"));
    EXPECT_EQ(target.GetFrame(1)->Cell(), Rect(2, 0, 3, 2));
    // Each copied frame points back at the target list, not at the source.
    EXPECT_EQ(target.GetFrame(1)->FrameList(), &target);
    // Red is transparent in the copy too, so the red pixels of "a" and "b" are black in the strip
    // and white in the mask.
    EXPECT_TRUE(HasPixels(target.StripBitmap(), {{K, G, B}, {K, K, K}}));
    EXPECT_TRUE(HasPixels(target.MaskBitmap(), {{W, K, K}, {K, K, W}}));
    EXPECT_EQ(source.Count(), 2);

    // The copy works on its own: giving red back restores the pixels.
    target.SetTransparentColor(clBlack);
    EXPECT_TRUE(HasPixels(target.StripBitmap(), {{R, G, B}, {K, K, R}}));
    // The source strip stays blackened, so the target holds its own strip.
    EXPECT_TRUE(HasPixels(source.StripBitmap(), {{K, G, B}, {K, K, K}}));

    // Assigning a list to itself still leaves both frames in place.
    target.Assign(target);
    EXPECT_EQ(target.Count(), 2);
}

// Assign takes only another TFrameList. Any other source throws EConvertError naming both classes.
TEST_F(FrameListTest, AssignFromAnythingElseFails)
{
    TFrameList list(clBlack);
    TBitmap bitmap;
    try {
        list.Assign(bitmap);
        FAIL() << "assigned a bitmap";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TBitmap to a TFrameList");
    }
}

// IndexOf compares names exactly, case included, and returns the first match among duplicates.
// TName cuts names to 80 characters, so the 85-character name and the 90-character query both
// become 80 'n' and match at index 3.
TEST_F(FrameListTest, IndexOfFindsTheFirstExactName)
{
    TFrameList list(clBlack);
    const std::string longName(85, 'n');
    for (const char* name : {"walk", "Walk", "walk"})
        list.Add(name, *Filled(1, 1, B));
    list.Add(longName, *Filled(1, 1, B));

    EXPECT_EQ(list.IndexOf("walk"), 0);
    EXPECT_EQ(list.IndexOf("Walk"), 1);
    // Unlike TSequenceList lookup, upper case does not match here.
    EXPECT_EQ(list.IndexOf("WALK"), -1);
    EXPECT_EQ(list.IndexOf("wal"), -1);
    EXPECT_EQ(list.IndexOf(longName + "extra"), 3);
}

// Width and height are maxima taken separately, 40 from "b" and 50 from "a", so no single frame
// need have that size. An empty list writes 0 into both outputs, overwriting the -1s.
TEST_F(FrameListTest, MaxFrameSizeTakesEachDimensionOnItsOwn)
{
    TFrameList list(clBlack);
    int width = -1, height = -1;
    list.GetMaxFrameSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    list.Add("a", *Filled(10, 50, B));
    list.Add("b", *Filled(40, 20, B));
    list.GetMaxFrameSize(width, height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 50);
}

TEST_F(FrameListTest, GetFrameOutsideTheListFails)
{
    TFrameList list(clBlack);
    list.Add("a", *Filled(1, 1, B));
    // Both -1 and 1 (equal to Count) fall outside the one-frame list.
    for (int index : {-1, 1}) {
        try {
            list.GetFrame(index);
            FAIL() << "frame " << index;
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), "List index out of bounds");
        }
    }
}

// On an empty list the colour is only stored, and no strip or mask bitmap is created.
TEST_F(FrameListTest, TransparentColourOfAnEmptyListIsOnlyStored)
{
    TFrameList list(clBlack);
    list.SetTransparentColor(clRed);
    EXPECT_EQ(list.TransparentColor(), clRed);
    EXPECT_TRUE(list.StripBitmap().Empty());
    EXPECT_TRUE(list.MaskBitmap().Empty());
}

// An empty bitmap still gets a frame: a zero-size cell at the current right edge (x = 2), and the
// strip does not widen.
TEST_F(FrameListTest, AnEmptyBitmapGivesAFrameOfNoSize)
{
    TFrameList list(clBlack);
    list.Add("a", *Filled(2, 1, B));
    TBitmap empty;
    TFrame* frame = list.Add("empty", empty);
    EXPECT_EQ(frame->Cell(), Rect(2, 0, 2, 0));
    EXPECT_EQ(list.StripBitmap().Width(), 2);
}

// The strip width stays within 32767, the largest signed 16-bit value. Adding 768 to 32000 would
// make 32768, so the add throws EFrame, and the frame count, the temporary bitmap and its two
// users stay as they were. A 767-pixel frame fills the strip exactly.
TEST_F(FrameListTest, AStripNeverGrowsPastSixteenBits)
{
    TFrameList list(clBlack);
    list.Add("a", *Filled(16000, 1, B));
    list.Add("b", *Filled(16000, 1, G));
    const TBitmap* temp = TempBitmap();
    try {
        list.Add("c", *Filled(768, 1, R));
        FAIL() << "strip grew to 32768";
    } catch (const EFrame& e) {
        EXPECT_STREQ(e.what(), "FrameList.PlaceBitmap: frame does not fit in a strip of 32767 pixels");
    }
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.StripBitmap().Width(), 32000);
    EXPECT_EQ(TempBitmapUsers(), 2);
    EXPECT_EQ(TempBitmap(), temp);

    list.Add("d", *Filled(767, 1, R));
    EXPECT_EQ(list.StripBitmap().Width(), 32767);
}

// The temporary bitmap for a frame w x h is (2w - 1) x (2h - 1), and here it cannot be created, so
// Add throws EOutOfResources.
TEST_F(FrameListTest, AFrameThatCannotGetItsTemporaryBitmapLeavesNoTrace)
{
    TFrameList list(clBlack);
    list.Add("a", *MakeBitmap({{R, G}}));
    // 2 x 20000 - 1 pixels is more than any bitmap may be wide.
    EXPECT_THROW(list.Add("wide", *Filled(20000, 1, B)), EOutOfResources);
    // The failed add leaves no frame and no extra user. The temporary bitmap keeps the width 3
    // from the 2-pixel frame (2 x 2 - 1), and the strip and mask are still 2 wide.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(TempBitmapUsers(), 1);
    EXPECT_EQ(TempBitmap()->Width(), 3);
    EXPECT_TRUE(HasPixels(list.StripBitmap(), {{R, G}}));
    EXPECT_EQ(list.MaskBitmap().Width(), 2);
}

// DefineProperties declares exactly one binary property, "Data", and marks it to be stored even
// for an empty list. An empty list writes 6 zero bytes.
TEST_F(FrameListTest, DeclaresDataStoredAlways)
{
    TFrameList list(clBlack);
    TFiler filer;
    list.DefineProperties(filer);
    const TBinaryProperty* data = filer.Find("Data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(filer.Properties().size(), 1u);
    EXPECT_TRUE(data->HasData);

    TMemoryStream out;
    data->Writer(out);
    EXPECT_EQ(out.Bytes(), std::vector<std::uint8_t>(6, 0));

    // The property's reader loads a block written from another list, and the one frame appears in
    // this list.
    TFrameList source(clBlack);
    source.Add("a", *Filled(2, 2, B));
    const auto block = WriteBlock(source);
    TMemoryStream in(block);
    data->Reader(in);
    EXPECT_EQ(list.Count(), 1);
}
