/*
 * GDI-style calls over TDeviceContext. The setters swap a field and return the old value, or
 * clInvalid or null when there is no context. Regions are heap rectangles whose bounds
 * SelectClipRgn copies into the context. Every blit entry point ends in StretchBltRect and then
 * Blit.
 */
#include "platform/graphics/Gdi.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blitter.h"

TColor SetBkColor(HDC dc, TColor color)
{
    if (!dc)
        return clInvalid;
    const TColor old = dc->BkColor();
    dc->SetBkColor(color);
    return old;
}

TColor SetTextColor(HDC dc, TColor color)
{
    if (!dc)
        return clInvalid;
    const TColor old = dc->TextColor();
    dc->SetTextColor(color);
    return old;
}

TColor GetBkColor(HDC dc)
{
    return dc ? dc->BkColor() : clInvalid;
}

TColor GetTextColor(HDC dc)
{
    return dc ? dc->TextColor() : clInvalid;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool /*forceBackground*/)
{
    if (!dc)
        return nullptr;
    const HPALETTE old = dc->Palette();
    dc->SetPalette(palette);
    return old;
}

// Nothing is mapped, so zero is reported for any context.
std::uint32_t RealizePalette(HDC)
{
    return 0;
}

HRGN CreateRectRgn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    return new TRegion(Rect(left, top, right, bottom));
}

bool DeleteObject(HRGN region)
{
    if (!region)
        return false;
    // The caller owns the region until this call. A context keeps only a copy of the bounds, so
    // deleting a selected region leaves its clip in place.
    delete region;
    return true;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    if (!dc)
        return RGN_ERROR;
    if (!region) {
        dc->ClearClip();
        return SIMPLEREGION;
    }
    // Only the bounding rectangle is kept. An empty one is still set as the clip and reported as
    // NULLREGION.
    dc->SetClip(region->Bounds());
    return IsRectEmpty(region->Bounds()) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC dc, TRect* rect)
{
    if (!dc || !rect)
        return RGN_ERROR;
    const TBitmap& target = dc->Target();
    // Example: a 100 x 50 surface clipped to (80, 40, 200, 90) gives the box (80, 40, 100, 50).
    TRect box = Rect(0, 0, target.Width(), target.Height());
    if (dc->HasClip())
        IntersectRect(box, box, dc->Clip());
    *rect = box;
    return IsRectEmpty(box) ? NULLREGION : SIMPLEREGION;
}

bool StretchBltRect(HDC dest, const TRect& destRect, HDC source, const TRect& sourceRect, std::uint32_t rop)
{
    TBlitRequest request;
    request.Dest = dest;
    request.DestRect = destRect;
    // A null source context gives a null source bitmap, which is acceptable for the raster
    // operations that need no source.
    request.Source = source ? &source->Target() : nullptr;
    request.SourceContext = source;
    request.SourceRect = sourceRect;
    request.Rop = rop;
    return Blit(request);
}

bool StretchBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HDC source,
                std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                std::uint32_t rop)
{
    return StretchBltRect(dest, Bounds(x, y, width, height), source,
                          Bounds(sourceX, sourceY, sourceWidth, sourceHeight), rop);
}

bool BitBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HDC source,
            std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop)
{
    // The source size equals the destination size, so BitBlt is a stretch at scale one.
    return StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}
