#pragma once

// How a bitmap holds its pixels. 1, 4 and 8 bits index a palette (1 bit is
// monochrome: 0 black, 1 white); 24 and 32 bits hold the colour itself.
enum TPixelFormat { pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

constexpr int BitsPerPixel(TPixelFormat pf)
{
    switch (pf) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf24bit: return 24;
    case pf32bit: return 32;
    }
    return 32;
}

constexpr bool IsPaletted(TPixelFormat pf)
{
    return pf == pf1bit || pf == pf4bit || pf == pf8bit;
}
