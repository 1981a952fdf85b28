/*
 * Builds and queries the colour table of paletted bitmaps. Entries are kept as 0x00RRGGBB, and
 * Count marks how many are in use. A write beyond Count grows it, while a read beyond it gives
 * black. Default fills the standard table for each format, and NearestIndex maps any colour back
 * to an index by squared RGB distance.
 */
#include "platform/graphics/Palette.h"

#include <algorithm>

namespace {

constexpr TColor Vga16[16] = {
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray,
    clSilver, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite,
};

} // namespace

TPalette TPalette::Default(TPixelFormat pf)
{
    TPalette p;
    switch (pf) {
    case pf1bit:
        p.SetEntry(0, clBlack);
        p.SetEntry(1, clWhite);
        break;
    case pf4bit:
        for (int i = 0; i < 16; ++i)
            p.SetEntry(i, Vga16[i]);
        break;
    case pf8bit: {
        // N runs on across all three parts: the 16 VGA colours, then 216 cube entries at indices
        // 16 ... 231, then greys until 256.
        int n = 0;
        for (TColor c : Vga16)
            p.SetEntry(n++, c);
        // Each channel takes the six levels 0, 51, 102, 153, 204 and 255; e.g. r = 1, g = 0, b = 5
        // gives RGB(51, 0, 255) at index 16 + 1*36 + 0*6 + 5 = 57.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p.SetEntry(n++, RGB(static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                                        static_cast<std::uint8_t>(b * 51)));
        // The remaining 24 entries form the ramp 8, 18, ... 238.
        for (int i = 0; n < MaxEntries; ++i) {
            const auto v = static_cast<std::uint8_t>(8 + i * 10);
            p.SetEntry(n++, RGB(v, v, v));
        }
        break;
    }
    case pf24bit:
    case pf32bit:
        break;
    }
    return p;
}

void TPalette::SetCount(int count)
{
    count = std::clamp(count, 0, MaxEntries);
    std::fill(entries_.begin() + count, entries_.end(), 0u);
    count_ = count;
}

TColor TPalette::Entry(int index) const
{
    if (index < 0 || index >= count_)
        return clBlack;
    return Pixel32ToColor(entries_[static_cast<std::size_t>(index)]);
}

void TPalette::SetEntry(int index, TColor color)
{
    if (index < 0 || index >= MaxEntries)
        return;
    entries_[static_cast<std::size_t>(index)] = ColorToPixel32(ColorToRGB(color));
    count_ = std::max(count_, index + 1);
}

int TPalette::NearestIndex(TColor color) const
{
    const std::uint32_t px = ColorToPixel32(ColorToRGB(color));
    int best = 0;
    std::uint32_t bestDistance = UINT32_MAX;
    for (int i = 0; i < count_; ++i) {
        const std::uint32_t e = entries_[static_cast<std::size_t>(i)];
        // An exact match ends the search at once.
        if (e == px)
            return i;
        const int dr = static_cast<int>((e >> 16) & 0xFF) - static_cast<int>((px >> 16) & 0xFF);
        const int dg = static_cast<int>((e >> 8) & 0xFF) - static_cast<int>((px >> 8) & 0xFF);
        const int db = static_cast<int>(e & 0xFF) - static_cast<int>(px & 0xFF);
        const auto d = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
