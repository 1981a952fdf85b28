/*
 * Assertion helpers for the graphics tests. SamePixels compares two bitmaps pixel by pixel,
 * HasPixels compares one bitmap against rows of colours written in the test, and Fill sets pixels
 * from the same row form. The checks return gtest AssertionResults whose message names the first
 * size or pixel mismatch, so they belong inside EXPECT_TRUE or ASSERT_TRUE. Pixels are read back
 * as colours, so bitmaps of different formats compare by colour.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"

// Compares every pixel and names the first one that differs, with both colours.
inline ::testing::AssertionResult SamePixels(const TBitmap& actual, const TBitmap& expected)
{
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << " vs "
                                             << expected.Width() << "x" << expected.Height();
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
                // 96 bytes hold the message with two int coordinates and two hex colours.
                char text[96];
                std::snprintf(text, sizeof text, "first difference at (%d, %d): %06X vs %06X", x, y,
                              actual.Pixel(x, y), expected.Pixel(x, y));
                return ::testing::AssertionFailure() << text;
            }
    return ::testing::AssertionSuccess();
}

// The bitmap's colours row by row, as the test states them.
inline ::testing::AssertionResult HasPixels(const TBitmap& bmp, std::initializer_list<std::vector<TColor>> rows)
{
    // Height is checked first and then each row's width, before that row's pixels are read, so a
    // shape mismatch never indexes past a row.
    if (static_cast<int>(rows.size()) != bmp.Height())
        return ::testing::AssertionFailure() << "height " << bmp.Height() << " vs " << rows.size();
    int y = 0;
    for (const std::vector<TColor>& row : rows) {
        if (static_cast<int>(row.size()) != bmp.Width())
            return ::testing::AssertionFailure() << "width " << bmp.Width() << " vs " << row.size();
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Pixel(x, y) != row[static_cast<std::size_t>(x)]) {
                char text[96];
                std::snprintf(text, sizeof text, "at (%d, %d): %06X, expected %06X", x, y, bmp.Pixel(x, y),
                              row[static_cast<std::size_t>(x)]);
                return ::testing::AssertionFailure() << text;
            }
        ++y;
    }
    return ::testing::AssertionSuccess();
}

// A bitmap of the given format whose pixels are set colour by colour.
inline void Fill(TBitmap& bmp, std::initializer_list<std::vector<TColor>> rows)
{
    // Rows are written from y = 0, and sizes are not checked, so the rows must fit the bitmap.
    int y = 0;
    for (const std::vector<TColor>& row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            bmp.SetPixel(x, y, row[static_cast<std::size_t>(x)]);
        ++y;
    }
}
