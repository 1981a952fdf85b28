/*
 * Carries out one block copy. The request is checked and clipped into a plan, then either run row
 * by row through a fast kernel or handed whole to the general blit. The fast route needs an
 * unstretched, unmirrored horizontal axis and a kernel for the formats and operation. A
 * process-wide switch turns every fast route off.
 */
#include "platform/graphics/Blitter.h"

#include "platform/graphics/BlitKernels.h"
#include "platform/graphics/BlitPlan.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GeneralBlit.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/RasterOp.h"

namespace {

// While false, Blit always takes the general path.
bool fastPathsEnabled = true;

// What each source index stands for in a 32-bit destination.
const std::uint32_t* SourceTable(const TBlitRequest& r, const TBitmap& source, std::uint32_t (&mono)[2])
{
    // Monochrome under the block copy rule: bit 0 draws the destination's text colour and bit 1
    // its background. Mono is the caller's storage, so it must outlive the kernel calls.
    if (source.PixelFormat() == pf1bit && r.Mapping == TColorMapping::ByContext) {
        mono[0] = ColorToPixel32(ColorToRGB(r.Dest->TextColor()));
        mono[1] = ColorToPixel32(ColorToRGB(r.Dest->BkColor()));
        return mono;
    }
    // Otherwise the palette's colours, or null for a true-colour source.
    return source.Palette() ? source.Palette()->Pixels32() : nullptr;
}

} // namespace

void SetBlitFastPathsEnabled(bool enabled)
{
    fastPathsEnabled = enabled;
}

bool BlitFastPathsEnabled()
{
    return fastPathsEnabled;
}

bool Blit(const TBlitRequest& r)
{
    if (!r.Dest || !IsKnownRop(r.Rop))
        return false;
    const bool usesSource = RopUsesSource(r.Rop);
    if (usesSource && !r.Source)
        return false;

    TBitmap& dest = r.Dest->Target();
    TRect limit = Rect(0, 0, dest.Width(), dest.Height());
    if (r.Dest->HasClip())
        IntersectRect(limit, limit, r.Dest->Clip());
    const TBitmap* source = usesSource ? r.Source : nullptr;
    const TBlitPlan plan = MakeBlitPlan(r.DestRect, limit, r.SourceRect, source ? source->Width() : 0,
                                        source ? source->Height() : 0, usesSource);
    // Nothing visible counts as done.
    if (plan.Empty())
        return true;

    // A copy within one surface reads from a snapshot, so that no pixel is
    // read after it has been written, whatever the overlap or mirroring.
    TBitmap snapshot;
    if (source == &dest) {
        // Assign copies pixels, format and palette, so the snapshot reads exactly as the
        // destination did before the copy.
        snapshot.Assign(dest);
        source = &snapshot;
    }

    // Only the horizontal axis has to be plain. Each row is picked separately through plan.Y, so
    // vertical stretching and mirroring still take the fast route.
    const bool fastShape = fastPathsEnabled && !plan.X.Stretched() && !plan.X.Mirror;
    TBlitKernel kernel = fastShape ? FindBlitKernel(source ? source->PixelFormat() : pf32bit, dest.PixelFormat(), r.Rop)
                                   : nullptr;
    if (kernel) {
        const std::int32_t count = plan.X.VisibleEnd - plan.X.VisibleBegin;
        // Unstretched and unmirrored, the visible span reads consecutive source columns from here.
        const std::int32_t sourceX = source ? plan.X.SourceAt(plan.X.VisibleBegin) : 0;
        // A paletted source that does not change is read as true colour.
        if (const std::uint32_t* words = source ? source->TrueColourPixels() : nullptr) {
            // The cached words are plain 32-bit pixels, one per column with no row padding, so the
            // 32-bit kernel takes them and each source row starts Width() words on. Asking for
            // them above is also the read that builds the cache.
            kernel = FindBlitKernel(pf32bit, pf32bit, r.Rop);
            const auto width = static_cast<std::size_t>(source->Width());
            for (std::int32_t y = plan.Y.VisibleBegin; y < plan.Y.VisibleEnd; ++y) {
                const auto* sourceRow = reinterpret_cast<const std::uint8_t*>(words + plan.Y.SourceAt(y) * width);
                // Taking the writable destination row marks the destination changed, dropping its
                // own cached true-colour copy.
                kernel(sourceRow, sourceX, dest.ScanLine32(y) + plan.X.VisibleBegin, count, nullptr);
            }
            return true;
        }
        std::uint32_t mono[2];
        const std::uint32_t* table = source ? SourceTable(r, *source, mono) : nullptr;
        for (std::int32_t y = plan.Y.VisibleBegin; y < plan.Y.VisibleEnd; ++y) {
            const std::uint8_t* sourceRow = source ? source->ScanLine(plan.Y.SourceAt(y)) : nullptr;
            kernel(sourceRow, sourceX, dest.ScanLine32(y) + plan.X.VisibleBegin, count, table);
        }
        return true;
    }

    // Stretched or mirrored rows, other destination formats, operations without a kernel and
    // disabled fast paths all end here.
    TGeneralBlit general;
    general.Dest = &dest;
    general.DestContext = r.Dest;
    general.Source = source;
    general.SourceContext = r.SourceContext;
    general.Plan = plan;
    general.Rop = r.Rop;
    general.Mapping = r.Mapping;
    RunGeneralBlit(general);
    return true;
}
