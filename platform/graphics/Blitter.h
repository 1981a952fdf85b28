#pragma once

#include <cstdint>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Rect.h"

class TBitmap;

// How pixels change between monochrome and colour. ByContext is the block
// copy rule: colour to monochrome gives 1 where the pixel equals the source
// context's background colour, monochrome to colour turns 1 into the
// destination's background and 0 into its text colour. ByPalette converts
// each pixel's own colour to the nearest one the destination holds.
enum class TColorMapping { ByContext, ByPalette };

struct TBlitRequest {
    HDC Dest = nullptr;
    TRect DestRect{};
    // Source pixels, and the context whose background colour turns colour
    // into monochrome (may be null: white is taken).
    const TBitmap* Source = nullptr;
    const TDeviceContext* SourceContext = nullptr;
    TRect SourceRect{};
    std::uint32_t Rop = 0;
    TColorMapping Mapping = TColorMapping::ByContext;
};

// Clips, picks the fast path or the general one, and combines the pixels.
// False for an unknown raster operation, a missing destination, or a missing
// source for an operation that reads one.
bool Blit(const TBlitRequest& request);
