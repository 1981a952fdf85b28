/*
 * Tests two groups of helpers: the string helpers EndsWithStr, AppendIfMissing and ChooseStr, and
 * IsBitmap8Bits, which opens a file and checks the bit count in its bitmap header. The bitmap
 * tests use the TempHome-based fixture to write files, then call the check on their paths.
 * BitmapBytes builds a bare file header and info header at a chosen offset. From these the tests
 * check which bit counts pass, that a header at offset 12 is found, that malformed input throws,
 * and that missing files, directories, FIFOs and symbolic links fail to open.
 */
#include "saver/saverutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/classes/Exceptions.h"
#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Adds nothing to TempHome, which supplies the WriteFile, PathOf and home_ members the bitmap
// tests use.
class SaverUtil : public TempHome {};

// ---- text helpers

TEST(SaverUtilText, EndsWithAppendIfMissingAndChoose)
{
    struct Case {
        const char* text;
        const char* suffix;
        bool ends;
        const char* appended;
    };
    // An empty suffix counts as ending any text and appends nothing. A suffix longer than the
    // text, as "ab" after "b", never ends it, so the whole suffix is added and "bab" results.
    for (const Case& c : {Case{"/home/a/", "/", true, "/home/a/"}, Case{"/home/a", "/", false, "/home/a/"},
                          Case{"", "/", false, "/"}, Case{"ab", "", true, "ab"}, Case{"b", "ab", false, "bab"},
                          Case{"xab", "ab", true, "xab"}, Case{"abx", "ab", false, "abxab"}}) {
        EXPECT_EQ(EndsWithStr(c.text, c.suffix), c.ends) << c.text << " " << c.suffix;
        EXPECT_EQ(AppendIfMissing(c.text, c.suffix), c.appended) << c.text << " " << c.suffix;
    }
    EXPECT_EQ(ChooseStr(true, "a", "b"), "a");
    EXPECT_EQ(ChooseStr(false, "a", "b"), "b");
}

// ---- the bitmap check

// A file header at Offset (with "BM" unless Mark is false) and an info header
// right after it with the given bit count.
std::string BitmapBytes(std::size_t offset, std::uint16_t bitCount, bool mark = true)
{
    // A 14-byte file header then a 40-byte info header, all zero except the fields set below.
    std::string bytes(offset + 14 + 40, '\0');
    if (mark) {
        bytes[offset] = 'B';
        bytes[offset + 1] = 'M';
    }
    bytes[offset + 14] = 40;
    // The bit count is little-endian at byte 14 of the info header, so it sits at offset + 28 and
    // offset + 29.
    bytes[offset + 14 + 14] = static_cast<char>(bitCount & 0xFF);
    bytes[offset + 14 + 15] = static_cast<char>(bitCount >> 8);
    return bytes;
}

TEST_F(SaverUtil, IsBitmap8BitsJudgesTheBitCount)
{
    struct Case {
        std::uint16_t bits;
        bool expected;
    };
    // 0x0108 has 8 in its low byte but is 264 in all, so its rejection shows both bytes are read.
    // A count of 0 passes like 1, 4 and 8.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{4, true}, Case{8, true}, Case{16, false},
                          Case{24, false}, Case{32, false}, Case{0x0108, false}}) {
        WriteFile("pic.bmp", BitmapBytes(0, c.bits));
        EXPECT_EQ(IsBitmap8Bits(PathOf("pic.bmp")), c.expected) << c.bits;
    }
}

TEST_F(SaverUtil, IsBitmap8BitsFindsTheMarkAtOffset12)
{
    // Judged by the header at 26: its bit count stands at 40, while the one a
    // header at 14 would give stands at 28.
    std::string bytes = BitmapBytes(12, 24);
    // Byte 28 is where a header at 14 would keep its bit count, so it is given the opposite answer
    // to the real count at 40.
    bytes[28] = 4;
    WriteFile("pic.bmp", bytes);
    EXPECT_FALSE(IsBitmap8Bits(PathOf("pic.bmp")));

    bytes = BitmapBytes(12, 4);
    bytes[28] = 24;
    WriteFile("pic.bmp", bytes);
    EXPECT_TRUE(IsBitmap8Bits(PathOf("pic.bmp")));
}

TEST_F(SaverUtil, IsBitmap8BitsRejectsWhatIsNoBitmap)
{
    const std::string full = BitmapBytes(0, 8);
    // Each is too short, lacks the mark, or has it at 6, which is neither 0 nor 12. The two
    // substrings stop one byte short of the info header's end.
    for (const std::string& bytes :
         {"This is a text file, not a picture at all.\nSecond line.\n"s, ""s, "BM"s, full.substr(0, 14 + 39),
          BitmapBytes(12, 8).substr(0, 26 + 39), BitmapBytes(0, 8, false), BitmapBytes(6, 8)}) {
        WriteFile("pic.bmp", bytes);
        try {
            IsBitmap8Bits(PathOf("pic.bmp"));
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "IsBitmap8Bits: Invalid bitmap format");
        }
    }
}

TEST_F(SaverUtil, IsBitmap8BitsCannotOpenMissingFilesOrDirectories)
{
    EXPECT_THROW(IsBitmap8Bits(PathOf("missing.bmp")), EFOpenError);
    // A directory fails to open just like a missing file.
    EXPECT_THROW(IsBitmap8Bits(home_.string()), EFOpenError);
}

TEST_F(SaverUtil, IsBitmap8BitsRefusesFifosAndLinksAtOnce)
{
    WriteFile("real.bmp", BitmapBytes(0, 8));
    fs::create_symlink(PathOf("real.bmp"), PathOf("link.bmp"));
    ASSERT_EQ(mkfifo(PathOf("fifo.bmp").c_str(), 0600), 0);
    alarm(10); // a check that waits on the FIFO ends the test here
    EXPECT_THROW(IsBitmap8Bits(PathOf("fifo.bmp")), EFOpenError);
    EXPECT_THROW(IsBitmap8Bits(PathOf("link.bmp")), EFOpenError);
    // Cancels the pending alarm so the last check runs without the signal.
    alarm(0);
    // The link's target itself passes, so the link was refused for being a link and not for its
    // content.
    EXPECT_TRUE(IsBitmap8Bits(PathOf("real.bmp")));
}

} // namespace
