/*
 * Per-pixel fallback for blits. For each visible destination pixel it finds the source pixel
 * through the plan's axes and converts it into the destination's terms. It then combines that with
 * the current destination pixel through ApplyRop and writes the result back. Monochrome
 * destinations work on single bits; paletted ones work on colours that are mapped back to the
 * nearest entry. With ByContext mapping, the contexts' background and text colours drive the
 * conversion to and from monochrome.
 */
#include "platform/graphics/GeneralBlit.h"

#include <array>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelRow.h"
#include "platform/graphics/RasterOp.h"

namespace {

// Nearest palette entries of recent colours; the colours of one copy are few.
class NearestCache {
public:
    explicit NearestCache(const TPalette& palette) : palette_(palette) { keys_.fill(Unused); }

    unsigned Index(std::uint32_t px)
    {
        // The hash folds the colour into eight bits. A collision simply overwrites the slot, so
        // results stay correct and only speed varies.
        const std::size_t slot = (px ^ (px >> 9) ^ (px >> 18)) & (Slots - 1);
        if (keys_[slot] != px) {
            keys_[slot] = px;
            values_[slot] = static_cast<std::uint8_t>(palette_.NearestIndex(Pixel32ToColor(px)));
        }
        return values_[slot];
    }

private:
    static constexpr std::size_t Slots = 256;
    static constexpr std::uint32_t Unused = 0xFFFFFFFF; // no colour has a top byte
    const TPalette& palette_;
    std::array<std::uint32_t, Slots> keys_;
    std::array<std::uint8_t, Slots> values_{};
};

std::uint32_t ReadColour(const TBitmap& bmp, const std::uint8_t* row, int x)
{
    const TPixelFormat pf = bmp.PixelFormat();
    if (IsPaletted(pf))
        return bmp.Palette()->Pixels32()[PixelRow::ReadIndex(row, x, pf)];
    return PixelRow::ReadTrue(row, x, pf);
}

} // namespace

void RunGeneralBlit(const TGeneralBlit& blit)
{
    TBitmap& dest = *blit.Dest;
    const TBitmap* source = blit.Source;
    const TPixelFormat destFormat = dest.PixelFormat();
    const bool destMono = destFormat == pf1bit;
    const bool sourceMono = source && source->PixelFormat() == pf1bit;
    const bool byContext = blit.Mapping == TColorMapping::ByContext;
    // With a 1-bit destination only the lowest bit of the result is kept; otherwise all 24 colour
    // bits are kept.
    const std::uint32_t mask = destMono ? 1u : 0x00FFFFFFu;

    // Without a source context, source pixels are compared against white.
    const std::uint32_t sourceBk =
        ColorToPixel32(ColorToRGB(blit.SourceContext ? blit.SourceContext->BkColor() : clWhite));
    const std::uint32_t destBk = ColorToPixel32(ColorToRGB(blit.DestContext->BkColor()));
    const std::uint32_t destText = ColorToPixel32(ColorToRGB(blit.DestContext->TextColor()));

    // A destination without a palette gets an empty one, so the cache always refers to some
    // palette.
    static const TPalette noPalette;
    const TPalette& destPalette = dest.Palette() ? *dest.Palette() : noPalette;
    NearestCache nearest(destPalette);

    const TBlitAxis& ax = blit.Plan.X;
    const TBlitAxis& ay = blit.Plan.Y;
    for (int y = ay.VisibleBegin; y < ay.VisibleEnd; ++y) {
        std::uint8_t* destRow = dest.ScanLine(y);
        const std::uint8_t* sourceRow = source ? source->ScanLine(ay.SourceAt(y)) : nullptr;
        for (int x = ax.VisibleBegin; x < ax.VisibleEnd; ++x) {
            std::uint32_t s = 0;
            if (source) {
                const int sx = ax.SourceAt(x);
                if (destMono) {
                    if (byContext)
                        s = sourceMono ? PixelRow::ReadIndex(sourceRow, sx, pf1bit)
                                       : (ReadColour(*source, sourceRow, sx) == sourceBk ? 1u : 0u);
                    else
                        s = nearest.Index(ReadColour(*source, sourceRow, sx));
                } else if (sourceMono && byContext) {
                    // Bit 1 becomes the destination background colour and bit 0 its text colour.
                    s = PixelRow::ReadIndex(sourceRow, sx, pf1bit) ? destBk : destText;
                } else {
                    s = ReadColour(*source, sourceRow, sx);
                }
            }
            if (destMono) {
                const std::uint32_t d = PixelRow::ReadIndex(destRow, x, pf1bit);
                PixelRow::WriteIndex(destRow, x, pf1bit, ApplyRop(blit.Rop, d, s, mask));
            } else if (IsPaletted(destFormat)) {
                // The operation works on RGB, and its result is rounded to the nearest palette
                // index, since for example an XOR of two entries may match no entry exactly.
                const std::uint32_t d = ReadColour(dest, destRow, x);
                PixelRow::WriteIndex(destRow, x, destFormat, nearest.Index(ApplyRop(blit.Rop, d, s, mask)));
            } else {
                const std::uint32_t d = PixelRow::ReadTrue(destRow, x, destFormat);
                PixelRow::WriteTrue(destRow, x, destFormat, ApplyRop(blit.Rop, d, s, mask));
            }
        }
    }
}
