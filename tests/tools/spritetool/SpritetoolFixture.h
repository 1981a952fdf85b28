/*
 * Gives each test its own scratch folder, made with mkdtemp under the system temp directory and
 * removed when the test ends. Tests write inputs there with WriteBytes, WriteText or SaveBmp. Run
 * makes that folder the tool's working directory, so bare file names in arguments resolve inside
 * it. Results are read back with ReadBytes, ReadText or through Path. FrameA, FrameB and Paletted
 * build the small pictures, and SamePixels compares them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Palette.h"
#include "tests/tools/spritetool/ToolRunner.h"

// A scratch folder per test, in which the tool runs, and the small pictures
// the tests build frame lists from.
class SpritetoolTest : public ::testing::Test {
public:
    // 4 x 3, true colour, black (the default transparent colour) where
    // (x + y) is a multiple of 3.
    static std::unique_ptr<TBitmap> FrameA()
    {
        auto b = std::make_unique<TBitmap>(4, 3, pf32bit);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                b->SetPixel(x, y, (x + y) % 3 == 0 ? clBlack : RGB(static_cast<std::uint8_t>(40 * x + 30),
                                                                  static_cast<std::uint8_t>(60 * y + 20), 200));
        return b;
    }

protected:
    SpritetoolTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "spritetool-XXXXXX").string();
        // mkdtemp replaces the six X's in place, which is why the string's own buffer is passed; a
        // failure throws, so the test stops before anything runs.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~SpritetoolTest() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    TToolRun Run(const std::vector<std::string>& args) const { return RunSpritetool(args, dir_); }

    std::vector<std::uint8_t> ReadBytes(const std::string& name) const
    {
        const std::string s = ReadWholeFile(dir_ / name);
        return {s.begin(), s.end()};
    }
    std::string ReadText(const std::string& name) const { return ReadWholeFile(dir_ / name); }
    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        // Binary mode writes the bytes unchanged; the temporary stream is closed, and so flushed,
        // at the end of the statement.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // 2 x 5, true colour, no black pixel.
    static std::unique_ptr<TBitmap> FrameB()
    {
        auto b = std::make_unique<TBitmap>(2, 5, pf32bit);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 2; ++x)
                b->SetPixel(x, y, RGB(250, static_cast<std::uint8_t>(50 * y + 1), static_cast<std::uint8_t>(100 * x + 7)));
        return b;
    }
    // 3 x 2 at 8 bits per pixel, with a 256-entry palette.
    static std::unique_ptr<TBitmap> Paletted()
    {
        auto b = std::make_unique<TBitmap>(3, 2, pf8bit);
        TPalette palette;
        for (int i = 0; i < 256; ++i)
            palette.SetEntry(i, RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 9));
        b->SetPalette(palette);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                b->SetPixel(x, y, palette.Entry(17 * (3 * y + x) + 5));
        return b;
    }

    void SaveBmp(const std::string& name, const TBitmap& bitmap) const { bitmap.SaveToFile(Path(name)); }

    // Every pixel of Actual equals Expected's.
    static ::testing::AssertionResult SamePixels(const TBitmap& actual, const TBitmap& expected)
    {
        // Sizes are compared first, so the pixel loop stays inside both pictures.
        if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
            return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", want "
                                                 << expected.Width() << "x" << expected.Height();
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                if (actual.Pixel(x, y) != expected.Pixel(x, y))
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                         << actual.Pixel(x, y) << ", want " << expected.Pixel(x, y);
        return ::testing::AssertionSuccess();
    }

    std::filesystem::path dir_;
};
