/*
 * Tests TPlotMode as two options packed into one byte: BufferBackground is bit 0 and
 * PlotTransparent is bit 1. FromByte drops the other bits, so 0xFF reads back as 3.
 */
#include "sprites/PlotMode.h"

#include <gtest/gtest.h>

TEST(PlotModeTest, OptionsAreBitsOfOneByte)
{
    EXPECT_EQ(TPlotMode{}.Byte(), 0);
    EXPECT_EQ(TPlotMode{BufferBackground}.Byte(), 1);
    EXPECT_EQ(TPlotMode{PlotTransparent}.Byte(), 2);
    EXPECT_EQ((TPlotMode{BufferBackground, PlotTransparent}.Byte()), 3);

    TPlotMode mode = TPlotMode::FromByte(0xFF);
    EXPECT_EQ(mode.Byte(), 3);
    mode.Exclude(BufferBackground);
    EXPECT_FALSE(mode.Contains(BufferBackground));
    EXPECT_TRUE(mode.Contains(PlotTransparent));
    EXPECT_EQ(mode, TPlotMode{PlotTransparent});
}
