#include "sprites/PixelHitTest.h"

#include <algorithm>
#include <cstddef>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"

bool TPixelHitTest::Meet(TBitmap& maskA, TPoint originA, TBitmap& maskB, TPoint originB, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    area_ = Rect(0, 0, WorkWidth(width), height);
    if (work_.Width() < area_.Right || work_.Height() < area_.Bottom)
        work_.SetSize(std::max(work_.Width(), static_cast<int>(area_.Right)),
                      std::max(work_.Height(), static_cast<int>(area_.Bottom)));

    // Work := not (A or B): 1 exactly where both masks are 0, opaque in both.
    TCanvas& canvas = work_.Canvas();
    canvas.SetCopyMode(SRCCOPY);
    canvas.CopyRect(area_, maskA.Canvas(), Bounds(originA.X, originA.Y, width, height));
    canvas.SetCopyMode(SRCPAINT);
    canvas.CopyRect(area_, maskB.Canvas(), Bounds(originB.X, originB.Y, width, height));
    canvas.SetCopyMode(SRCCOPY);
    BitBlt(canvas.Handle(), 0, 0, area_.Right, area_.Bottom, nullptr, 0, 0, DSTINVERT);
    return AnyPixelSet();
}

// The answer does not depend on the order of the scan, so whole rows are read
// a byte at a time; the work width is a multiple of 16, so the used part of a
// row is whole bytes and stale bits beyond it are never looked at.
bool TPixelHitTest::AnyPixelSet() const
{
    const auto rowBytes = static_cast<std::size_t>(area_.Right / 8);
    for (int y = 0; y < area_.Bottom; ++y) {
        const std::uint8_t* row = work_.ScanLine(y);
        if (std::any_of(row, row + rowBytes, [](std::uint8_t b) { return b != 0; }))
            return true;
    }
    return false;
}
