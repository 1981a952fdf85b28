// BMP files as people get them from a common tool: ImageMagick makes each one
// at test time, and the reader must give the pixels that ImageMagick itself
// reads back from the file.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpReader.h"

namespace {

struct ToolFile {
    const char* Name;
    const char* Options;  // between the built-in picture and the output
    const char* Output;   // format prefix and file name
    std::uint32_t HeaderSize;
    int Bits;
    std::uint32_t Compression; // not stated in a core header
};

const ToolFile ToolFiles[] = {
    {"bmp3_palette_rle8", "-colors 200 -type Palette", "BMP3:f.bmp", 40, 8, 1},
    {"bmp3_palette_uncompressed", "-colors 200 -type Palette -compress none", "BMP3:f.bmp", 40, 8, 0},
    {"bmp2_core_8_bits", "-colors 200 -type Palette", "BMP2:f.bmp", 12, 8, 0},
    {"bmp2_core_4_bits", "-colors 16 -type Palette", "BMP2:f.bmp", 12, 4, 0},
    {"bmp2_core_1_bit", "-monochrome", "BMP2:f.bmp", 12, 1, 0},
    {"bmp2_core_24_bits", "", "BMP2:f.bmp", 12, 24, 0},
    {"bmp3_4_bits", "-colors 16 -type Palette", "BMP3:f.bmp", 40, 4, 0},
    {"bmp3_1_bit", "-monochrome", "BMP3:f.bmp", 40, 1, 0},
    {"v5_header", "", "BMP:f.bmp", 124, 24, 0},
};

class ImageMagickBmpTest : public ::testing::TestWithParam<ToolFile> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kv-bmp-im-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs a shell command in the test's directory and returns what it
    // printed; the command's status must be 0.
    std::vector<std::uint8_t> Run(const std::string& command)
    {
        const std::string line = "cd '" + dir_ + "' && " + command;
        FILE* pipe = ::popen(line.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::vector<std::uint8_t> out;
        if (!pipe)
            return out;
        std::uint8_t buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.insert(out.end(), buffer, buffer + n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return out;
    }

    std::string dir_;
};

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

} // namespace

TEST_P(ImageMagickBmpTest, LoadsWithThePixelsImageMagickReads)
{
    const ToolFile& c = GetParam();
    Run(std::string("convert rose: ") + c.Options + " " + c.Output);
    const std::vector<std::uint8_t> file = Run("cat f.bmp");
    ASSERT_GT(file.size(), 30u);
    // The file is of the kind the case is about.
    ASSERT_EQ(U32At(file, 14), c.HeaderSize);
    const std::size_t bitsAt = c.HeaderSize == 12 ? 24 : 28;
    ASSERT_EQ(file[bitsAt], c.Bits);
    if (c.HeaderSize != 12) {
        ASSERT_EQ(U32At(file, 30), c.Compression);
    }

    const std::vector<std::uint8_t> rgb = Run("convert f.bmp -depth 8 rgb:-");
    TBitmap bmp;
    TMemoryStream stream(file);
    bmp.LoadFromStream(stream);
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(bmp.Width()) * bmp.Height() * 3);
    EXPECT_EQ(bmp.Width(), 70);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * bmp.Width() + x) * 3;
            ASSERT_EQ(bmp.Pixel(x, y), RGB(p[0], p[1], p[2])) << "at (" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Files, ImageMagickBmpTest, ::testing::ValuesIn(ToolFiles),
                         [](const auto& param) { return std::string(param.param.Name); });
