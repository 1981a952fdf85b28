#pragma once

#include <cstdint>

#include "platform/graphics/Color.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/RasterOp.h" // SRCCOPY and the other raster operations
#include "platform/graphics/Rect.h"
#include "platform/graphics/Region.h"

// Region kinds returned by the clip calls.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// Return the previous colour.
TColor SetBkColor(HDC dc, TColor color);
TColor SetTextColor(HDC dc, TColor color);
TColor GetBkColor(HDC dc);
TColor GetTextColor(HDC dc);

// Records Palette as the context's palette and returns the one it had. Our
// surfaces are true colour or read through their own palette, so no pixel
// changes.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
// The number of entries mapped into the system palette: none here.
std::uint32_t RealizePalette(HDC dc);

HRGN CreateRectRgn(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
bool DeleteObject(HRGN region);
// The context takes a copy of Region's rectangle; null removes the clip.
int SelectClipRgn(HDC dc, HRGN region);
// The clip rectangle, or the whole surface when there is none.
int GetClipBox(HDC dc, TRect* rect);

// Copies and combines a rectangle of Source into Dest. Negative widths or
// heights mirror over the same pixels as the positive ones; StretchBlt scales
// to the nearest pixel. Everything is clipped to both surfaces and to Dest's
// clip rectangle. Source may be null for DSTINVERT and BLACKNESS. False for an
// unknown raster operation or a missing context.
bool BitBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            HDC source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop);
bool StretchBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                HDC source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                std::int32_t sourceHeight, std::uint32_t rop);

// The same with rectangles, whose edges may be any 32-bit values.
bool StretchBltRect(HDC dest, const TRect& destRect, HDC source, const TRect& sourceRect,
                    std::uint32_t rop);

// Tests switch the per-format fast paths off to compare them with the general
// row path; both must give the same pixels.
void SetBlitFastPathsEnabled(bool enabled);
bool BlitFastPathsEnabled();
