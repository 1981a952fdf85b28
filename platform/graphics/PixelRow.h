#pragma once

#include <cstdint>

#include "platform/graphics/PixelFormat.h"

// Reading and writing single pixels of a raw row, for the code paths that
// are not hot. Indices pack from the most significant bit, as in BMP files.
namespace PixelRow {

inline unsigned ReadIndex(const std::uint8_t* row, int x, TPixelFormat pf)
{
    switch (pf) {
    case pf1bit: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case pf4bit: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
    default: return row[x];
    }
}

inline void WriteIndex(std::uint8_t* row, int x, TPixelFormat pf, unsigned index)
{
    switch (pf) {
    case pf1bit: {
        const auto bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>((index & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        break;
    }
    case pf4bit: {
        const int shift = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & ~(0xF << shift)) | ((index & 0xFu) << shift));
        break;
    }
    default: row[x] = static_cast<std::uint8_t>(index); break;
    }
}

// True-colour pixels as 0x00RRGGBB.
inline std::uint32_t ReadTrue(const std::uint8_t* row, int x, TPixelFormat pf)
{
    if (pf == pf24bit) {
        const std::uint8_t* p = row + 3 * x;
        return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    }
    const std::uint8_t* p = row + 4 * x;
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

inline void WriteTrue(std::uint8_t* row, int x, TPixelFormat pf, std::uint32_t px)
{
    std::uint8_t* p = row + (pf == pf24bit ? 3 : 4) * x;
    p[0] = static_cast<std::uint8_t>(px);
    p[1] = static_cast<std::uint8_t>(px >> 8);
    p[2] = static_cast<std::uint8_t>(px >> 16);
    if (pf == pf32bit)
        p[3] = 0;
}

} // namespace PixelRow
