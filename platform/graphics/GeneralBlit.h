#pragma once

#include <cstdint>

#include "platform/graphics/BlitPlan.h"
#include "platform/graphics/Blitter.h"

class TBitmap;

// The general row path: any format pair, stretched and mirrored, one pixel
// at a time through colours (or bits, into a monochrome destination). Every
// fast path must give exactly what this gives.
struct TGeneralBlit {
    TBitmap* Dest = nullptr;
    const TDeviceContext* DestContext = nullptr;
    const TBitmap* Source = nullptr; // null when the operation reads none
    const TDeviceContext* SourceContext = nullptr;
    TBlitPlan Plan;
    std::uint32_t Rop = 0;
    TColorMapping Mapping = TColorMapping::ByContext;
};

void RunGeneralBlit(const TGeneralBlit& blit);
