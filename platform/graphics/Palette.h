#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/Color.h"
#include "platform/graphics/PixelFormat.h"

// Up to 256 colours that the pixels of a paletted bitmap index. Storage always
// has 256 entries (unused ones black), so any 8-bit index reads safely.
class TPalette {
public:
    static constexpr int MaxEntries = 256;

    TPalette() = default;

    // Black and white for 1 bit, the 16 VGA colours for 4 bits, and for 8 bits
    // those 16 followed by a 6x6x6 colour cube and a grey ramp.
    static TPalette Default(TPixelFormat pf);

    int Count() const { return count_; }
    // Clamped to 0 ... 256; entries beyond the new count become black.
    void SetCount(int count);

    // Black for an index outside 0 ... Count - 1.
    TColor Entry(int index) const;
    // Ignored for an index outside 0 ... 255; grows Count to cover Index.
    void SetEntry(int index, TColor color);

    // The 256 entries as 0x00RRGGBB, ready to be stored into 32-bit pixels.
    const std::uint32_t* Pixels32() const { return entries_.data(); }

    // The index of the entry nearest to Color (squared RGB distance), the
    // lowest one among equals; 0 for an empty palette.
    int NearestIndex(TColor color) const;

    friend bool operator==(const TPalette&, const TPalette&) = default;

private:
    int count_ = 0;
    std::array<std::uint32_t, MaxEntries> entries_{};
};

// A palette as the device-context calls see it: the palette object of a
// bitmap, or null for the default one.
using HPALETTE = const TPalette*;
