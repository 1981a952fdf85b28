/*
 * Frames of a sprite list keep their pixels in a cell of the list's colour strip, with a matching
 * cell in its monochrome mask. Construction places the picture in the strip and builds the mask.
 * MakeMask also blackens the transparent strip pixels, so that PlotScaled can AND the mask onto
 * the canvas and then OR the strip. Every frame holds one share of a single temporary bitmap,
 * counted across all frames. Each frame is stored as a fixed-size little-endian record.
 */
#include "sprites/Frame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "platform/classes/Streams.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "sprites/FrameList.h"
#include "sprites/IOBitmap.h"

namespace {

// Created when the count goes from 0 to 1 and freed when it returns to 0.
std::unique_ptr<TBitmap> tempBitmap;
int tempBitmapUsers = 0;

// A test byte, the stored name, then x, y, width and height as 16-bit fields.
constexpr int RecordSize = 1 + TName::StoredSize + 4 * 2;

// Sets the colours that turn monochrome into colour (and colour into
// monochrome) for one block copy, and puts the old ones back afterwards.
class ScopedDcColours {
public:
    // Members initialise in declaration order, so the background colour is set before the text
    // colour; each call returns the colour it replaces.
    ScopedDcColours(HDC dc, TColor background, TColor text)
        : dc_(dc), background_(SetBkColor(dc, background)), text_(SetTextColor(dc, text))
    {
    }
    ~ScopedDcColours()
    {
        SetBkColor(dc_, background_);
        SetTextColor(dc_, text_);
    }
    ScopedDcColours(const ScopedDcColours&) = delete;
    ScopedDcColours& operator=(const ScopedDcColours&) = delete;

private:
    HDC dc_;
    TColor background_;
    TColor text_;
};

// Half to even, as every real-to-integer conversion of the kit rounds;
// saturates instead of overflowing for absurd scales.
std::int32_t RoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4; 1e10 saturates to the int32
    // maximum below.
    const double rounded = std::nearbyint(value);
    if (rounded <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::int16_t Get16(const std::uint8_t* p)
{
    // Low byte first: FE FF reads as -2, 10 00 reads as 16.
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

void Put16(std::uint8_t* p, std::int16_t v)
{
    // Writes the low byte, then the high one, so -2 becomes FE FF and Get16 reads back the same
    // value.
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
}

} // namespace

TBitmap* TempBitmap()
{
    return tempBitmap.get();
}

int TempBitmapUsers()
{
    return tempBitmapUsers;
}

TFrame::TFrame(TFrameList* frameList) : frameList_(frameList)
{
    if (!frameList)
        throw EFrame("Creation of frame failed. Framelist cannot be nil");
    try {
        // The count is raised before anything here can throw, so the catch always owes exactly one
        // release.
        AcquireTempBitmap();
    } catch (...) {
        ReleaseTempBitmap();
        throw;
    }
}

TFrame::TFrame(const TName& name, TFrameList* frameList, const TBitmap& bitmap, TColor transparentColor)
    : name_(name), frameList_(frameList)
{
    if (!frameList)
        throw EFrame("Creation of frame failed. Framelist cannot be nil");
    // PlaceBitmap refuses sizes beyond the 16-bit fields before it changes
    // anything, so the narrowing below is exact.
    frameList->PlaceBitmap(bitmap, stripX_, stripY_);
    frameWidth_ = static_cast<std::int16_t>(bitmap.Width());
    frameHeight_ = static_cast<std::int16_t>(bitmap.Height());
    try {
        AcquireTempBitmap();
        // The cell holds the pixels as placed, so there is no earlier colour to give back.
        MakeMask(transparentColor, true);
    } catch (...) {
        // No destructor runs for a constructor that throws: undo by hand.
        frameList->RemoveFrameArea(*this);
        ReleaseTempBitmap();
        throw;
    }
}

TFrame::~TFrame()
{
    frameList_->RemoveFrameArea(*this);
    ReleaseTempBitmap();
}

void TFrame::AcquireTempBitmap()
{
    if (++tempBitmapUsers == 1)
        tempBitmap = std::make_unique<TBitmap>();
    // A 0 x 0 frame asks for -1 x -1, which grows nothing.
    ResizeTempBitmap();
}

void TFrame::ReleaseTempBitmap() noexcept
{
    if (--tempBitmapUsers == 0)
        tempBitmap.reset();
}

void TFrame::ResizeTempBitmap()
{
    if (!tempBitmap)
        throw EFrame("TFrame.ResizeTempBitmap: Temporary bitmap does not exist anymore!");
    // A 32 x 20 frame needs at least 63 x 39.
    const int width = 2 * FrameWidth() - 1;
    const int height = 2 * FrameHeight() - 1;
    if (tempBitmap->Width() < width)
        tempBitmap->SetWidth(width);
    if (tempBitmap->Height() < height)
        tempBitmap->SetHeight(height);
}

TRect TFrame::Cell() const
{
    return Bounds(stripX_, stripY_, frameWidth_, frameHeight_);
}

TIOBitmap& TFrame::StripBitmap() const
{
    return frameList_->StripBitmap();
}

TIOBitmap& TFrame::MaskBitmap() const
{
    return frameList_->MaskBitmap();
}

TCanvas& TFrame::StripCanvas() const
{
    return frameList_->StripCanvas();
}

void TFrame::MakeMask(TColor color, bool newFrame)
{
    TFrameList& list = *frameList_;
    // A fresh mask object with the same bits; whoever needs the mask fetches
    // it anew, never keeps it.
    auto fresh = std::make_unique<TIOBitmap>();
    fresh->TakeFrom(*list.mask_);
    // Any reference taken from MaskBitmap before this line no longer names the list's mask.
    list.mask_ = std::move(fresh);

    const TRect cell = Cell();
    // Both handles are taken after the swap, so the mask handle belongs to the new object.
    HDC strip = list.StripBitmap().Canvas().Handle();
    HDC mask = list.MaskBitmap().Canvas().Handle();
    const TColor oldColor = list.TransparentColor();

    // A new frame's pixels were never blackened, and black ones need nothing given back.
    if (!newFrame && oldColor != clBlack) {
        // Transparent pixels hold black: OR the old colour back into them.
        const ScopedDcColours colours(strip, oldColor, clBlack);
        // Mono to colour: mask 1 bits become oldColor and 0 bits become black, so the OR restores
        // only the transparent pixels.
        StretchBltRect(strip, cell, mask, cell, SRCPAINT);
    }
    {
        // Colour to monochrome: 1 where the strip pixel is Color.
        const ScopedDcColours colours(strip, color, GetTextColor(strip));
        // The strip's background colour is Color, so matching pixels copy as 1 and all others as
        // 0.
        StretchBltRect(mask, cell, strip, cell, SRCCOPY);
    }
    // Pixels of the transparent colour black are already black.
    if (color == clBlack)
        return;
    // Blacken the transparent pixels: AND the strip with the inverted mask
    // as white (opaque) and black (transparent).
    StretchBltRect(mask, cell, nullptr, cell, DSTINVERT);
    {
        const ScopedDcColours colours(strip, clWhite, clBlack);
        StretchBltRect(strip, cell, mask, cell, SRCAND);
    }
    // Back to 1 = transparent, the sense PlotScaled relies on.
    StretchBltRect(mask, cell, nullptr, cell, DSTINVERT);
}

void TFrame::Plot(TCanvas& canvas, int x, int y, bool transparent)
{
    PlotScaled(canvas, x, y, false, false, transparent, 1.0);
}

void TFrame::PlotScaled(TCanvas& canvas, int x, int y, bool mirrorX, bool mirrorY, bool transparent,
                        double scale)
{
    // Each size rounds half to even: a 15-pixel side at scale 0.5 gives 8 (7.5), a 13-pixel side
    // gives 6 (6.5).
    TRect dest = Bounds(x, y, RoundToInt(frameWidth_ * scale), RoundToInt(frameHeight_ * scale));
    // Swapped edges give a negative extent, which is how the copy is asked to mirror.
    if (mirrorX)
        std::swap(dest.Left, dest.Right);
    if (mirrorY)
        std::swap(dest.Top, dest.Bottom);
    const TRect source = Cell();
    HDC target = canvas.Handle();

    if (transparent) {
        // The mask as white (transparent, canvas kept) and black (opaque).
        const ScopedDcColours colours(target, clWhite, clBlack);
        StretchBltRect(target, dest, MaskBitmap().Canvas().Handle(), source, SRCAND);
    }
    TIOBitmap& strip = StripBitmap();
    HDC stripDc = strip.Canvas().Handle();
    // The strip's palette goes into both device contexts so colours map alike; the previous
    // palettes are put back afterwards.
    const HPALETTE canvasPalette = SelectPalette(target, strip.Palette(), true);
    const HPALETTE stripPalette = SelectPalette(stripDc, strip.Palette(), true);
    // Transparent strip pixels are black after MakeMask, so the OR keeps the canvas there.
    StretchBltRect(target, dest, stripDc, source, transparent ? SRCPAINT : SRCCOPY);
    SelectPalette(target, canvasPalette, true);
    SelectPalette(stripDc, stripPalette, true);
}

void TFrame::Assign(const TPersistent& source)
{
    // Only the name and the cell are copied; the list, the pixels and TempBitmap's size stay as
    // they were.
    if (const auto* frame = dynamic_cast<const TFrame*>(&source)) {
        name_ = frame->name_;
        stripX_ = frame->stripX_;
        stripY_ = frame->stripY_;
        frameWidth_ = frame->frameWidth_;
        frameHeight_ = frame->frameHeight_;
        return;
    }
    TBitmap::Assign(source);
}

void TFrame::ReadRecord(TStream& stream)
{
    std::uint8_t record[RecordSize];
    // The test byte is read alone, so a nonzero byte stops the read before the rest of the record
    // is consumed.
    stream.ReadBuffer(record, 1);
    if (record[0] != 0)
        throw EFrame("Frame.ReadData: TestByte not equal to zero");
    stream.ReadBuffer(record + 1, RecordSize - 1);

    TName::StoredForm stored;
    std::copy_n(record + 1, TName::StoredSize, stored.begin());
    const std::uint8_t* cell = record + 1 + TName::StoredSize;
    const std::int16_t x = Get16(cell);
    const std::int16_t y = Get16(cell + 2);
    const std::int16_t width = Get16(cell + 4);
    const std::int16_t height = Get16(cell + 6);

    // These checks come after the whole record is read, so the stream stands past the record even
    // when they throw.
    if (!frameList_)
        throw EFrame("Frame.ReadData: no FrameList");
    // Zero sizes pass the check.
    if (width < 0 || height < 0)
        throw EFrame("Frame.ReadData: negative frame size");
    if (x < 0 || y < 0)
        throw EFrame("Frame.ReadData: negative cell position");

    // The fields change only after every check has passed, so a rejected record leaves the frame
    // as it was.
    name_ = TName::FromStored(stored);
    stripX_ = x;
    stripY_ = y;
    frameWidth_ = width;
    frameHeight_ = height;
    frameList_->hasStripData_ = true;
}

void TFrame::ReadData(TStream& stream)
{
    ReadRecord(stream);
    // Unlike ReadRecord alone, this grows TempBitmap for the size just read.
    ResizeTempBitmap();
}

void TFrame::WriteData(TStream& stream) const
{
    // Zero-filled, so the test byte is written as 0, which ReadRecord demands.
    std::uint8_t record[RecordSize] = {};
    std::copy(name_.Stored().begin(), name_.Stored().end(), record + 1);
    std::uint8_t* cell = record + 1 + TName::StoredSize;
    Put16(cell, stripX_);
    Put16(cell + 2, stripY_);
    Put16(cell + 4, frameWidth_);
    Put16(cell + 6, frameHeight_);
    stream.WriteBuffer(record, RecordSize);
}
