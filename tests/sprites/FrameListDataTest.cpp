// The frame list's "Data" block: exact bytes, round trips, and bad input.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <typeinfo>

#include "platform/classes/Exceptions.h"
#include "platform/graphics/BmpReader.h"
#include "sprites/FrameList.h"
#include "tests/platform/graphics/PixelAssert.h"
#include "tests/sprites/FrameFixtures.h"

namespace {

// Derives from FrameTestBase, so each test must start and end with no users of the shared
// temporary bitmap.
class FrameListDataTest : public FrameTestBase {};

using Bytes = std::vector<std::uint8_t>;

std::int32_t Int32At(const Bytes& b, std::size_t at)
{
    // Little-endian. The top byte is widened to 32 bits unsigned before its shift of 24, so a byte
    // of 0x80 or more does not shift into the sign bit of an int.
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::int16_t Int16At(const Bytes& b, std::size_t at)
{
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

// Low byte first, then the high byte of the unsigned value, matching Int16At.
void Put16(Bytes& b, std::size_t at, std::int16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
}

void Put32(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// The logo's shape: 198 x 116 pixels of 8 bits over 256 different colours,
// red (index 1) and black (index 0) among them.
std::unique_ptr<TBitmap> Logo()
{
    // At 198 pixels of 8 bits, each stored row is padded to 200 bytes, which the byte checks below
    // rely on.
    auto bmp = std::make_unique<TBitmap>(198, 116, pf8bit);
    bmp->SetPalette(DistinctPalette());
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 198; ++x)
            bmp->ScanLine(y)[x] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
    return bmp;
}

bool SameIndices(const TBitmap& a, const TBitmap& b)
{
    // Compares raw palette indices row by row. Width bytes per row holds only for 8-bit bitmaps,
    // and the format check comes first.
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<std::size_t>(a.Width())) != 0)
            return false;
    return true;
}

int WhitePixels(const TBitmap& mask)
{
    int n = 0;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            n += mask.Pixel(x, y) == clWhite;
    return n;
}

} // namespace

TEST_F(FrameListDataTest, EmptyListIsSixZeroBytes)
{
    TFrameList list(clBlack);
    // A count of 0 in two bytes, then a StripSize of 0 in four bytes.
    EXPECT_EQ(WriteBlock(list), Bytes(6, 0));

    TMemoryStream in(Bytes(6, 0));
    list.ReadData(in);
    EXPECT_EQ(list.Count(), 0);
    // Reading stops after the count, leaving the four StripSize bytes unread.
    EXPECT_EQ(in.Position(), 2);
}

TEST_F(FrameListDataTest, CountOfZeroOrBelowReadsNothingMore)
{
    TFrameList source(clBlack);
    source.Add("a", *Filled(2, 2, clBlue));
    for (std::int16_t count : {0, -1, -32768}) {
        SCOPED_TRACE(count);
        Bytes block = WriteBlock(source);
        // Only the count is overwritten; the frame record and strip bytes stay in the block.
        Put16(block, 0, count);
        TFrameList list(clBlack);
        TMemoryStream in(block);
        list.ReadData(in);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_TRUE(list.StripBitmap().Empty());
        // The position of 2 shows the record and strip were skipped, so the strip bitmap stays
        // empty.
        EXPECT_EQ(in.Position(), 2);
    }
}

TEST_F(FrameListDataTest, LogoFrameIsTheStoredBlockByteForByte)
{
    auto logo = Logo();
    TFrameList list(clBlack);
    list.Add("kolvane", *logo);
    const Bytes block = WriteBlock(list);
    // 2 count bytes + one 90-byte record + 4 StripSize bytes + the 24278-byte file = 24374.
    ASSERT_EQ(block.size(), 24374u);

    EXPECT_EQ(Int16At(block, 0), 1);
    // The record layout: the TestByte, a name length of 7, an 80-byte name field from 4 to 84,
    // then StripX, StripY, width and height as 16-bit values.
    EXPECT_EQ(block[2], 0); // TestByte
    EXPECT_EQ(block[3], 7);
    EXPECT_EQ(std::string(block.begin() + 4, block.begin() + 11), "kolvane");
    EXPECT_EQ(Bytes(block.begin() + 11, block.begin() + 84), Bytes(73, 0));
    EXPECT_EQ(Int16At(block, 84), 0);
    EXPECT_EQ(Int16At(block, 86), 0);
    EXPECT_EQ(Int16At(block, 88), 198);
    EXPECT_EQ(Int16At(block, 90), 116);

    // 14 + 40 + 1024 colour bytes (256 entries of 4) + 116 rows of 200 = 24278, matching the size
    // field in the file header. 1078 is the first three parts.
    EXPECT_EQ(Int32At(block, 92), 24278); // StripSize
    const std::size_t file = 96;
    EXPECT_EQ(block[file], 'B');
    EXPECT_EQ(block[file + 1], 'M');
    EXPECT_EQ(Int32At(block, file + 2), 24278);
    EXPECT_EQ(Int32At(block, file + 6), 0);
    EXPECT_EQ(Int32At(block, file + 10), 1078);
    EXPECT_EQ(Int32At(block, file + 14), 40);
    EXPECT_EQ(Int32At(block, file + 18), 198);
    EXPECT_EQ(Int32At(block, file + 22), 116);
    EXPECT_EQ(Int16At(block, file + 26), 1);
    EXPECT_EQ(Int16At(block, file + 28), 8);
    EXPECT_EQ(Int32At(block, file + 30), 0);
    EXPECT_EQ(Int32At(block, file + 54 + 4), 0x00FF0000) << "colour table entry 1 is red as B, G, R, 0";
    for (int row = 0; row < 116; ++row) {
        // Row 0 of the stored pixels is the bitmap's last scan line, since the rows are stored
        // bottom-up.
        const std::size_t at = file + 1078 + static_cast<std::size_t>(row) * 200;
        const int y = 115 - row; // bottom-up
        ASSERT_EQ(std::memcmp(&block[at], logo->ScanLine(y), 198), 0) << "row " << y;
        // The two bytes padding each row to 200 must be zero for the block to be reproducible.
        ASSERT_EQ(block[at + 198] | block[at + 199], 0) << "padding of row " << y;
    }

    TFrameList read(clBlack);
    ReadBlock(read, block);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.GetFrame(0)->Name(), TName("kolvane"));
    EXPECT_EQ(read.GetFrame(0)->Cell(), Rect(0, 0, 198, 116));
    EXPECT_TRUE(SameIndices(read.StripBitmap(), *logo));
    EXPECT_EQ(*read.StripBitmap().Palette(), *logo->Palette());
    EXPECT_EQ(read.MaskBitmap().Width(), 198);
    EXPECT_EQ(read.MaskBitmap().Height(), 116);
    EXPECT_TRUE(SamePixels(read.MaskBitmap(), list.MaskBitmap()));
    // Reading grows the shared temporary bitmap; its sizes here equal twice the cell's width and
    // height, less one.
    EXPECT_EQ(TempBitmap()->Width(), 395);
    EXPECT_EQ(TempBitmap()->Height(), 231);
    // Writing what was read gives back the very same bytes.
    EXPECT_EQ(WriteBlock(read), block);
}

TEST_F(FrameListDataTest, NonBlackTransparentColourIsStoredAsPlacedAndDrawsAsBefore)
{
    auto logo = Logo();
    TFrameList list(clRed);
    list.Add("kolvane", *logo);
    // The second frame's 2 x 1 cell goes to the right of the logo, at x 198 in row 0, so the strip
    // becomes 200 x 116.
    list.Add("second", *MakeBitmap({{clRed, clLime}}, pf32bit));
    auto before = Filled(200, 120, clWhite);
    list.GetFrame(0)->Plot(before->Canvas(), 1, 2, true);
    ASSERT_NE(before->Pixel(1, 2), clWhite) << "the logo's first pixel is black, so opaque";

    const Bytes block = WriteBlock(list);
    // The transparent colour set on construction is red again after the write.
    EXPECT_EQ(list.TransparentColor(), clRed);
    TFrameList stored(clBlack);
    ReadBlock(stored, block);
    auto placed = std::make_unique<TBitmap>(200, 116, pf8bit);
    placed->SetPalette(DistinctPalette());
    placed->Canvas().Draw(0, 0, *logo);
    // The second frame's red and lime pixels sit at the strip's top right, next to the logo's
    // indices.
    placed->SetPixel(198, 0, clRed);
    placed->SetPixel(199, 0, clLime);
    EXPECT_TRUE(SameIndices(stored.StripBitmap(), *placed)) << "red pixels are stored red";

    auto after = Filled(200, 120, clWhite);
    list.GetFrame(0)->Plot(after->Canvas(), 1, 2, true);
    // The write leaves frame 0 drawing exactly as it did before.
    EXPECT_TRUE(SamePixels(*after, *before));

    // Read with the list's colour, the block gives the same strip and mask.
    TFrameList again(clRed);
    ReadBlock(again, block);
    EXPECT_TRUE(SameIndices(again.StripBitmap(), list.StripBitmap()));
    EXPECT_TRUE(SamePixels(again.MaskBitmap(), list.MaskBitmap()));
}

TEST_F(FrameListDataTest, FramesWithoutPixelsSurviveARoundTrip)
{
    TFrameList list(clBlack);
    TBitmap empty;
    list.Add("none", empty);
    const Bytes onlyEmpty = WriteBlock(list);
    // 2 + 90 + 4: a zero StripSize, with no bitmap file following.
    EXPECT_EQ(onlyEmpty.size(), 96u);
    EXPECT_EQ(Int32At(onlyEmpty, 92), 0);

    TFrameList read(clBlack);
    ReadBlock(read, onlyEmpty);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.GetFrame(0)->Cell(), Rect(0, 0, 0, 0));

    list.Clear();
    list.Add("a", *Filled(2, 1, clBlue));
    list.Add("none", empty);
    TFrameList mixed(clBlack);
    ReadBlock(mixed, WriteBlock(list));
    ASSERT_EQ(mixed.Count(), 2);
    // The empty frame's cell starts at x 2, right after the 2-pixel-wide first frame, and has zero
    // size.
    EXPECT_EQ(mixed.GetFrame(1)->Cell(), Rect(2, 0, 2, 0));
}

TEST_F(FrameListDataTest, StoredNameLengthAboveEightyIsCut)
{
    TFrameList source(clBlack);
    source.Add("a", *Filled(1, 1, clBlue));
    Bytes block = WriteBlock(source);
    // A length of 200 claims more than the 80-byte name field; reading cuts it to 80 characters.
    block[3] = 200;
    std::memset(&block[4], 'z', 80);
    TFrameList list(clBlack);
    ReadBlock(list, block);
    EXPECT_EQ(list.GetFrame(0)->Name().Text(), std::string(80, 'z'));
}

TEST_F(FrameListDataTest, BadBlocksFailClearlyAndKeepTheFramesReadBefore)
{
    // Frame "a" (2 x 2, with a black and so transparent pixel) and frame "b"
    // (1 x 1) over a 3 x 2 strip of 8 bits: records at 2 and 92, StripSize
    // at 182, the file from 186.
    const Bytes good = [] {
        TFrameList source(clBlack);
        const TPalette palette = DistinctPalette();
        source.Add("a", *MakeBitmap({{clBlack, clRed}, {clLime, clBlue}}, pf8bit, &palette));
        source.Add("b", *MakeBitmap({{clLime}}, pf8bit, &palette));
        return WriteBlock(source);
    }();
    // A 3 x 2 strip of 8 bits pads each row of 3 to 4 bytes, giving the final 8.
    ASSERT_EQ(good.size(), 186u + 14 + 40 + 1024 + 8);

    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const std::type_info& type;
        const char* message;
        int framesLeft;
        bool stripRead;
        int stripWidth;
    };
    // Each case lists the exception expected, how many frames stay, whether the strip was read
    // before the failure, and the strip width left behind.
    const Case cases[] = {
        {"second TestByte 1", [](Bytes& b) { b[92] = 1; }, typeid(EFrame),
         "Frame.ReadData: TestByte not equal to zero", 1, false, 0},
        // The third record is read from the strip's bytes, as a reader in
        // order would; only as many as the block holds are made.
        {"count beyond the block", [](Bytes& b) { Put16(b, 0, 100); }, typeid(EFrame),
         "Frame.ReadData: TestByte not equal to zero", 2, false, 0},
        {"count far beyond the block", [](Bytes& b) { Put16(b, 0, 30000); b.resize(100); }, typeid(EReadError),
         "Stream read error", 1, false, 0},
        {"block ends in the first record", [](Bytes& b) { b.resize(60); }, typeid(EReadError), "Stream read error",
         0, false, 0},
        {"block ends in the second record", [](Bytes& b) { b.resize(150); }, typeid(EReadError),
         "Stream read error", 1, false, 0},
        {"block ends in StripSize", [](Bytes& b) { b.resize(184); }, typeid(EReadError), "Stream read error", 2,
         false, 0},
        {"negative width", [](Bytes& b) { Put16(b, 92 + 86, -1); }, typeid(EFrame),
         "Frame.ReadData: negative frame size", 1, false, 0},
        {"negative height", [](Bytes& b) { Put16(b, 2 + 88, -5); }, typeid(EFrame),
         "Frame.ReadData: negative frame size", 0, false, 0},
        {"negative StripX", [](Bytes& b) { Put16(b, 92 + 82, -1); }, typeid(EFrame),
         "Frame.ReadData: negative cell position", 1, false, 0},
        {"StripSize beyond the block", [](Bytes& b) { Put32(b, 182, Int32At(b, 182) + 1); }, typeid(EReadError),
         "Stream read error", 2, false, 0},
        {"negative StripSize", [](Bytes& b) { Put32(b, 182, -1086); }, typeid(EInvalidBmp),
         "Bitmap image is not valid", 2, false, 0},
        {"strip is not a bitmap", [](Bytes& b) { b[186] = 'X'; }, typeid(EInvalidBmp),
         "Bitmap image is not valid", 2, false, 0},
        {"strip of width 0", [](Bytes& b) { Put32(b, 186 + 18, 0); }, typeid(EInvalidBmp),
         "Bitmap image is not valid", 2, false, 0},
        {"second cell past the strip", [](Bytes& b) { Put16(b, 92 + 86, 30000); }, typeid(EFrame),
         "FrameList.ReadData: frame cell outside the strip", 1, true, 3},
        {"second cell covering most of the first",
         [](Bytes& b) {
             // With StripX 1, width 2 and height 2, the second cell covers columns 1 and 2 of both
             // rows, sharing column 1 with the 2 x 2 first cell.
             Put16(b, 92 + 82, 1);
             Put16(b, 92 + 86, 2);
             Put16(b, 92 + 88, 2);
         },
         typeid(EFrame), "FrameList.ReadData: frame cells overlap", 1, true, 3},
        {"first cell below the strip", [](Bytes& b) { Put16(b, 2 + 84, 1); }, typeid(EFrame),
         "FrameList.ReadData: frame cell outside the strip", 0, true, 3},
        {"empty strip under real cells",
         [](Bytes& b) {
             // A StripSize of 0 with no file gives an empty strip, which no real cell fits.
             Put32(b, 182, 0);
             b.resize(186);
         },
         typeid(EFrame), "FrameList.ReadData: frame cell outside the strip", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes block = good;
        c.spoil(block);
        TFrameList list(clBlack);
        try {
            ReadBlock(list, block);
            ADD_FAILURE() << "read without an error";
        } catch (const Exception& e) {
            EXPECT_EQ(typeid(e), c.type) << e.what();
            EXPECT_STREQ(e.what(), c.message);
        }
        // An ASSERT, so a wrong frame count ends the test before the checks that index those
        // frames.
        ASSERT_EQ(list.Count(), c.framesLeft);
        if (c.framesLeft > 0) {
            EXPECT_EQ(list.GetFrame(0)->Name(), TName("a"));
        }
        // Each kept frame counts as one user of the shared temporary bitmap; none of a failed
        // read's partial frames are left counted.
        EXPECT_EQ(TempBitmapUsers(), c.framesLeft);
        // TempBitmap grows only for cells checked against the strip.
        if (c.framesLeft > 0) {
            // The temporary bitmap is 3 wide only when the cells were checked against the 3-pixel
            // strip; otherwise it stays 0.
            EXPECT_EQ(TempBitmap()->Width(), c.stripRead ? 3 : 0);
        }
        EXPECT_EQ(list.StripBitmap().Width(), c.stripWidth);
        // In every case, including those that read the strip, the mask has no white pixels.
        EXPECT_EQ(WhitePixels(list.MaskBitmap()), 0) << "no mask is built";
    }
}

TEST_F(FrameListDataTest, FramesSharingACellSurviveARoundTrip)
{
    // Assign gives frame "b" the cell of frame "a"; with a transparent colour
    // that is not black, doing the shared cell's mask twice would spoil it.
    const TPalette palette = DistinctPalette();
    TFrameList list(clRed);
    list.Add("a", *MakeBitmap({{clRed, clLime}, {clBlack, clBlue}}, pf8bit, &palette));
    list.Add("c", *MakeBitmap({{clRed}, {clWhite}}, pf8bit, &palette));
    list.Add("b", *MakeBitmap({{clBlue}}, pf8bit, &palette));
    // Frame "b" now uses frame "a"'s cell, so two frames share one cell, and frame "c" keeps its
    // own.
    list.GetFrame(2)->Assign(*list.GetFrame(0));
    // The colour goes to lime and back to red before any drawing, so the shared cell's mask is
    // built more than once.
    list.SetTransparentColor(clLime);
    list.SetTransparentColor(clRed);
    auto drawn = Filled(2, 2, clWhite);
    list.GetFrame(2)->Plot(drawn->Canvas(), 0, 0, true);
    // Only the red pixel is transparent, so it shows the white background; lime, black and blue
    // are drawn.
    EXPECT_TRUE(HasPixels(*drawn, {{clWhite, clLime}, {clBlack, clBlue}}));

    const Bytes block = WriteBlock(list);
    TFrameList read(clRed);
    ReadBlock(read, block);
    ASSERT_EQ(read.Count(), 3);
    // The block keeps the two frames on one cell instead of giving "b" a copy of its own.
    EXPECT_EQ(read.GetFrame(2)->Cell(), read.GetFrame(0)->Cell());
    EXPECT_TRUE(SameIndices(read.StripBitmap(), list.StripBitmap()));
    EXPECT_TRUE(SamePixels(read.MaskBitmap(), list.MaskBitmap()));
    auto again = Filled(2, 2, clWhite);
    read.GetFrame(2)->Plot(again->Canvas(), 0, 0, true);
    EXPECT_TRUE(SamePixels(*again, *drawn));
    // A round trip with a shared cell also reproduces every byte.
    EXPECT_EQ(WriteBlock(read), block);
}

TEST_F(FrameListDataTest, FailedWriteLeavesTheColourBlack)
{
    TFrameList list(clRed);
    list.Add("a", *MakeBitmap({{clRed, clLime}}));
    std::uint8_t none[1] = {};
    // A stream of length 0 over a one-byte array, so the first write fails.
    TFixedBlockStream readOnly(none, 0);
    try {
        list.WriteData(readOnly);
        FAIL() << "wrote into a read-only stream";
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    // After the failed write, the colour reads black, not the red it was given.
    EXPECT_EQ(list.TransparentColor(), clBlack);
}

TEST_F(FrameListDataTest, MoreFramesThanTheCountHoldsAreNotWritten)
{
    TFrameList list(clRed);
    TBitmap empty;
    // 32768 is one more than the largest 16-bit signed count.
    for (int i = 0; i < 32768; ++i)
        list.Add("", empty);
    TMemoryStream out;
    try {
        list.WriteData(out);
        FAIL() << "wrote 32768 frames";
    } catch (const EFrame& e) {
        EXPECT_STREQ(e.what(), "FrameList.WriteData: more than 32767 frames");
    }
    // The frame-count check throws before any byte reaches the stream, and unlike the failed write
    // above, the colour stays red.
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(list.TransparentColor(), clRed);
}
