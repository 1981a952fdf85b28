#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "sprites/Sprframe.h"

// One-letter colours, so that pixel tables read as pictures.
namespace frame_colours {
constexpr TColor W = clWhite;
constexpr TColor K = clBlack;
constexpr TColor R = clRed;
constexpr TColor G = clLime;
constexpr TColor B = clBlue;
} // namespace frame_colours

// A frame list that can destroy one frame as the list's owner would: take it
// out of the items and free it.
class TTestFrameList : public TFrameList {
public:
    using TFrameList::TFrameList;

    void DestroyFrame(int index)
    {
        TObject* frame = Item(index);
        FList.Delete(index);
        delete frame;
    }
};

// Every frame test starts and ends without frames, so that the shared
// temporary bitmap is in a known state.
class FrameTestBase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TempBitmapUsers(), 0) << "a frame outlived an earlier test"; }
    void TearDown() override { EXPECT_EQ(TempBitmapUsers(), 0) << "a frame outlived this test"; }
};

// A bitmap of Format whose rows are the given colours; a paletted one gets
// Palette first.
inline std::unique_ptr<TBitmap> MakeBitmap(std::initializer_list<std::vector<TColor>> rows,
                                           TPixelFormat format = pf32bit, const TPalette* palette = nullptr)
{
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows.begin()->size()) : 0;
    auto bmp = std::make_unique<TBitmap>(width, height, format);
    if (palette)
        bmp->SetPalette(*palette);
    int y = 0;
    for (const auto& row : rows) {
        for (int x = 0; x < width; ++x)
            bmp->SetPixel(x, y, row[static_cast<std::size_t>(x)]);
        ++y;
    }
    return bmp;
}

// A 32-bit bitmap of one colour.
inline std::unique_ptr<TBitmap> Filled(int width, int height, TColor color)
{
    auto bmp = std::make_unique<TBitmap>(width, height, pf32bit);
    bmp->Canvas().Brush().SetColor(color);
    bmp->Canvas().FillRect(Rect(0, 0, width, height));
    return bmp;
}

// 256 different colours: 0 black, 1 red, 2 white, 3 green, 4 blue, the rest
// a spread that meets none of them.
inline TPalette DistinctPalette()
{
    TPalette p;
    p.SetEntry(0, clBlack);
    p.SetEntry(1, clRed);
    p.SetEntry(2, clWhite);
    p.SetEntry(3, clLime);
    p.SetEntry(4, clBlue);
    for (int i = 5; i < 256; ++i)
        p.SetEntry(i, RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2 + 40)));
    return p;
}

inline std::vector<std::uint8_t> WriteBlock(TFrameList& list)
{
    TMemoryStream stream;
    list.WriteData(stream);
    return stream.Bytes();
}

inline void ReadBlock(TFrameList& list, const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream(bytes);
    list.ReadData(stream);
}
