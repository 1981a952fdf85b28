#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Builds BMP files field by field, so that tests can state every header value,
// including wrong ones.
struct BmpBytes {
    char Magic[2] = {'B', 'M'};
    std::uint32_t OffBits = 0; // 0: right after the colour table
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 2;
    std::int32_t Height = 2;
    std::uint16_t Planes = 1;
    std::uint16_t BitCount = 8;
    std::uint32_t Compression = 0;
    std::uint32_t ColorsUsed = 0;
    std::vector<std::uint32_t> Masks;   // written after a 40-byte header
    std::vector<std::uint32_t> Table;   // entries as 0x00RRGGBB
    std::vector<std::uint8_t> Pixels;   // rows as stored
    std::size_t Gap = 0;                // bytes between table and rows

    std::vector<std::uint8_t> Build() const
    {
        std::vector<std::uint8_t> out;
        auto put16 = [&](std::uint32_t v) {
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        auto put32 = [&](std::uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        const std::size_t headBytes = 14 + HeaderSize + 4 * (Masks.size() + Table.size());
        out.push_back(static_cast<std::uint8_t>(Magic[0]));
        out.push_back(static_cast<std::uint8_t>(Magic[1]));
        put32(static_cast<std::uint32_t>(headBytes + Gap + Pixels.size()));
        put32(0);
        put32(OffBits ? OffBits : static_cast<std::uint32_t>(headBytes + Gap));
        put32(HeaderSize);
        put32(static_cast<std::uint32_t>(Width));
        put32(static_cast<std::uint32_t>(Height));
        put16(Planes);
        put16(BitCount);
        put32(Compression);
        put32(static_cast<std::uint32_t>(Pixels.size()));
        put32(0);
        put32(0);
        put32(ColorsUsed);
        put32(0);
        // A huge stated header size is written as its first 40 bytes only.
        out.resize(14 + (HeaderSize <= 4096 ? std::max<std::uint32_t>(HeaderSize, 40) : 40), 0);
        for (std::uint32_t m : Masks)
            put32(m);
        for (std::uint32_t c : Table)
            put32(c);
        out.resize(out.size() + Gap, 0xEE);
        out.insert(out.end(), Pixels.begin(), Pixels.end());
        return out;
    }
};
