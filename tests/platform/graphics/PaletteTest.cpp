/*
 * Checks TPalette: nearest-colour lookup with ties going to the lowest index, the count grown by
 * SetEntry, black for out-of-range reads, and the default table for each format.
 */
#include "platform/graphics/Palette.h"

#include <gtest/gtest.h>

TEST(PaletteTest, NearestIndexIsExactOrClosestAndLowestAmongEquals)
{
    TPalette p;
    p.SetEntry(0, clWhite);
    p.SetEntry(1, clRed);
    p.SetEntry(2, clBlack);
    p.SetEntry(3, clBlack);
    p.SetEntry(4, RGB(100, 100, 100));
    EXPECT_EQ(p.Count(), 5);
    // Black is at 2 and 3; the lower index wins.
    EXPECT_EQ(p.NearestIndex(clBlack), 2);
    EXPECT_EQ(p.NearestIndex(RGB(10, 0, 0)), 2);
    EXPECT_EQ(p.NearestIndex(RGB(240, 10, 10)), 1);
    EXPECT_EQ(p.NearestIndex(RGB(90, 110, 100)), 4);
}

TEST(PaletteTest, EntriesOutsideTheCountReadBlack)
{
    TPalette p;
    p.SetEntry(1, clYellow);
    EXPECT_EQ(p.Entry(0), clBlack);
    EXPECT_EQ(p.Entry(1), clYellow);
    EXPECT_EQ(p.Entry(2), clBlack);
    EXPECT_EQ(p.Entry(-1), clBlack);
    // Index 256 lies past the last entry and leaves the count at 2.
    p.SetEntry(256, clRed);
    EXPECT_EQ(p.Count(), 2);
    p.SetCount(1);
    EXPECT_EQ(p.Entry(1), clBlack);
    // After SetCount(1), the 32-bit table reads 0 past the new count.
    EXPECT_EQ(p.Pixels32()[1], 0u);
}

TEST(PaletteTest, DefaultPalettes)
{
    EXPECT_EQ(TPalette::Default(pf1bit).Count(), 2);
    EXPECT_EQ(TPalette::Default(pf1bit).Entry(1), clWhite);
    EXPECT_EQ(TPalette::Default(pf4bit).Entry(12), clBlue);
    const TPalette p8 = TPalette::Default(pf8bit);
    EXPECT_EQ(p8.Count(), 256);
    EXPECT_EQ(p8.Entry(16), clBlack);
    EXPECT_EQ(p8.Entry(16 + 215), clWhite);
}
