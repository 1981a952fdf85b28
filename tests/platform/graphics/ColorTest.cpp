/*
 * Checks colour conversion: system colours resolve to fixed RGB values, a 0x02 high byte is
 * dropped, and 32-bit pixels swap a TColor's red and blue bytes.
 */
#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

TEST(ColorTest, SystemColoursMapToFixedValues)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), clSilver);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(0x02123456), 0x123456u);
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
}

TEST(ColorTest, Pixel32SwapsRedAndBlue)
{
    EXPECT_EQ(ColorToPixel32(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(Pixel32ToColor(0x123456), RGB(0x12, 0x34, 0x56));
}
