#pragma once

#include <cstdint>

#include "platform/graphics/Gdi.h"

// Each raster operation as its formula over source S and destination D,
// within Mask (0xFFFFFF for colours, 1 for monochrome bits).
inline std::uint32_t ApplyRop(std::uint32_t rop, std::uint32_t d, std::uint32_t s, std::uint32_t mask)
{
    switch (rop) {
    case SRCCOPY: return s & mask;          // S
    case SRCAND: return d & s & mask;       // D and S
    case SRCPAINT: return (d | s) & mask;   // D or S
    case DSTINVERT: return ~d & mask;       // not D
    default: return 0;                      // BLACKNESS: 0
    }
}
