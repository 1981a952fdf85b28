#include "sprites/FrameList.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"

namespace {

constexpr std::int64_t RecordSize = 90;
constexpr std::int64_t StripSizeField = 4;

// Moves everything right of Frame's cell (from its top down) left by the
// cell's width, then narrows the bitmap by that width.
void CloseGap(TBitmap& bitmap, const TFrame& frame)
{
    const int x = frame.StripX();
    const int y = frame.StripY();
    const int width = frame.FrameWidth();
    const TRect source = Rect(x + width, y, bitmap.Width(), bitmap.Height());
    if (!IsRectEmpty(source)) {
        const TRect dest = Rect(x, y, x + static_cast<int>(source.Width()), y + static_cast<int>(source.Height()));
        HDC dc = bitmap.Canvas().Handle();
        StretchBltRect(dc, dest, dc, source, SRCCOPY);
    }
    bitmap.SetWidth(bitmap.Width() - width);
}

bool InsideStrip(const TFrame& frame, const TBitmap& strip)
{
    return frame.StripX() >= 0 && frame.StripY() >= 0 && frame.StripX() + frame.FrameWidth() <= strip.Width() &&
           frame.StripY() + frame.FrameHeight() <= strip.Height();
}

} // namespace

TFrameList::TFrameList(TColor transparentColor)
    : transparentColor_(transparentColor), strip_(std::make_unique<TIOBitmap>()),
      mask_(std::make_unique<TIOBitmap>())
{
    mask_->SetMonochrome(true);
}

TFrameList::~TFrameList()
{
    TFrameList::Clear();
}

void TFrameList::DefineProperties(TFiler& filer)
{
    TPersistentList::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
        true);
}

void TFrameList::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TFrameList*>(&source);
    if (!other) {
        TPersistentList::Assign(source);
        return;
    }
    if (other == this)
        return;
    Clear();
    transparentColor_ = other->transparentColor_;
    clearing_ = false;
    hasStripData_ = other->hasStripData_;
    strip_->Assign(*other->strip_);
    mask_->Assign(*other->mask_);
    for (int i = 0; i < other->Count(); ++i) {
        // In the list before it takes the cell, so that a failed append
        // destroys a 0 x 0 frame that closes no gap.
        auto frame = std::make_unique<TFrame>(this);
        AddItem(frame.get());
        frame.release()->Assign(*other->GetFrame(i));
    }
}

void TFrameList::Clear()
{
    if (Count() == 0)
        return;
    clearing_ = true;
    TPersistentList::Clear();
    mask_->SetWidth(0);
    mask_->SetHeight(0);
    strip_->SetWidth(0);
    strip_->SetHeight(0);
    clearing_ = false;
}

TFrame* TFrameList::GetFrame(int index) const
{
    return static_cast<TFrame*>(Item(index));
}

int TFrameList::IndexOf(const TName& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetFrame(i)->Name() == name)
            return i;
    return -1;
}

TFrame* TFrameList::Add(const TName& name, const TBitmap& bitmap)
{
    auto frame = std::make_unique<TFrame>(name, this, bitmap, transparentColor_);
    AddItem(frame.get());
    return frame.release();
}

void TFrameList::SetTransparentColor(TColor color)
{
    // Each MakeMask reads the old colour to give it back before the new
    // mask is made, so the colour changes only after all frames. A cell
    // shared by several frames is done once: a second pass would give the
    // old colour back to pixels that are black in the new mask.
    const std::vector<bool> firstOfCell = FirstOfTheirCells(0);
    for (int i = 0; i < Count(); ++i)
        if (firstOfCell[static_cast<std::size_t>(i)])
            GetFrame(i)->MakeMask(color, false);
    transparentColor_ = color;
}

std::vector<bool> TFrameList::FirstOfTheirCells(int first) const
{
    std::vector<bool> result;
    result.reserve(static_cast<std::size_t>(std::max(Count() - first, 0)));
    std::set<std::array<int, 4>> seen;
    for (int i = first; i < Count(); ++i) {
        const TFrame& f = *GetFrame(i);
        result.push_back(seen.insert({f.StripX(), f.StripY(), f.FrameWidth(), f.FrameHeight()}).second);
    }
    return result;
}

void TFrameList::GetMaxFrameSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    for (int i = 0; i < Count(); ++i) {
        width = std::max(width, GetFrame(i)->FrameWidth());
        height = std::max(height, GetFrame(i)->FrameHeight());
    }
}

TCanvas& TFrameList::StripCanvas() const
{
    return strip_->Canvas();
}

void TFrameList::PlaceBitmap(const TBitmap& bitmap, std::int16_t& x, std::int16_t& y)
{
    int left = x;
    int top = y;
    if (left == -1 || top == -1) {
        top = 0;
        left = strip_->Width();
    }
    if (left < 0 || top < 0 || left + bitmap.Width() > MaxStripSize || top + bitmap.Height() > MaxStripSize)
        throw EFrame("FrameList.PlaceBitmap: frame does not fit in a strip of 32767 pixels");

    bool isCopy = false;
    if (strip_->Width() == 0) {
        // The first bitmap decides the strip's pixel format and palette.
        auto fresh = std::make_unique<TIOBitmap>();
        fresh->Assign(bitmap);
        strip_ = std::move(fresh);
        mask_->SetWidth(strip_->Width());
        mask_->SetHeight(strip_->Height());
        isCopy = left == 0 && top == 0;
    }
    if (strip_->Width() < left + bitmap.Width()) {
        strip_->SetWidth(left + bitmap.Width());
        mask_->SetWidth(strip_->Width());
    }
    if (strip_->Height() < top + bitmap.Height()) {
        strip_->SetHeight(top + bitmap.Height());
        mask_->SetHeight(strip_->Height());
    }
    // A strip that is the bitmap's copy holds its pixels already; drawing it
    // again could only move indices between equal palette entries.
    if (!isCopy)
        strip_->Canvas().Draw(left, top, bitmap);
    x = static_cast<std::int16_t>(left);
    y = static_cast<std::int16_t>(top);
}

void TFrameList::RemoveFrameArea(const TFrame& frame)
{
    // A 0-wide cell leaves no gap.
    if (clearing_ || frame.FrameWidth() == 0)
        return;
    for (int i = 0; i < Count(); ++i) {
        TFrame* other = GetFrame(i);
        if (other->stripX_ > frame.stripX_)
            other->stripX_ = static_cast<std::int16_t>(other->stripX_ - frame.frameWidth_);
    }
    CloseGap(*strip_, frame);
    CloseGap(*mask_, frame);
}

void TFrameList::ReadData(TStream& stream)
{
    hasStripData_ = false;
    const int count = stream.ReadInt16();
    if (count <= 0)
        return;
    const int first = Count();
    // No more frames are made than the block holds records for: a count
    // beyond them keeps the frames whose records are complete, then fails
    // as the first short read would.
    const std::int64_t remaining = stream.Remaining();
    if (remaining < count * RecordSize + StripSizeField) {
        ReadFrames(stream, static_cast<int>(std::min<std::int64_t>(count, remaining / RecordSize)));
        throw EReadError();
    }
    ReadFrames(stream, count);
    if (!hasStripData_)
        return;

    strip_->ReadData(stream);
    mask_->SetWidth(strip_->Width());
    mask_->SetHeight(strip_->Height());

    // TempBitmap grows only for cells that lie in the strip just read, never
    // to a size that a record merely claims. The writer stores distinct cells
    // side by side, so together they never cover more than the strip; frames
    // that share a cell (TFrame::Assign copies cells) share its mask work.
    // Distinct cells that overlap are refused: a block of thousands of
    // whole-strip cells would otherwise keep the mask building busy for hours.
    const std::int64_t stripArea = std::int64_t{strip_->Width()} * strip_->Height();
    std::int64_t cellArea = 0;
    const char* problem = nullptr;
    const std::vector<bool> firstOfCell = FirstOfTheirCells(first);
    int bad = first;
    for (; bad < Count(); ++bad) {
        const TFrame& frame = *GetFrame(bad);
        if (!InsideStrip(frame, *strip_)) {
            problem = "FrameList.ReadData: frame cell outside the strip";
            break;
        }
        if (!firstOfCell[static_cast<std::size_t>(bad - first)])
            continue;
        cellArea += std::int64_t{frame.FrameWidth()} * frame.FrameHeight();
        if (cellArea > stripArea) {
            problem = "FrameList.ReadData: frame cells overlap";
            break;
        }
    }
    for (int i = first; i < bad; ++i)
        GetFrame(i)->ResizeTempBitmap();
    if (problem) {
        DiscardFramesFrom(bad);
        throw EFrame(problem);
    }
    for (int i = first; i < Count(); ++i)
        if (firstOfCell[static_cast<std::size_t>(i - first)])
            GetFrame(i)->MakeMask(transparentColor_, true);
}

void TFrameList::ReadFrames(TStream& stream, int count)
{
    for (int i = 0; i < count; ++i) {
        // A record that fails leaves the frame 0 x 0, so taking it out again
        // closes no gap.
        auto frame = std::make_unique<TFrame>(this);
        AddItem(frame.get());
        TFrame* added = frame.release();
        try {
            added->ReadRecord(stream);
        } catch (...) {
            FList.Delete(Count() - 1);
            delete added;
            throw;
        }
    }
}

void TFrameList::DiscardFramesFrom(int index)
{
    // Their cells were never valid cells of the strip: no gap to close.
    clearing_ = true;
    while (Count() > index) {
        TObject* item = Item(Count() - 1);
        FList.Delete(Count() - 1);
        delete item;
    }
    clearing_ = false;
}

void TFrameList::WriteData(TStream& stream)
{
    // The count is 16-bit; more frames could only be stored as a wrong count.
    if (Count() > 32767)
        throw EFrame("FrameList.WriteData: more than 32767 frames");
    const TColor kept = transparentColor_;
    SetTransparentColor(clBlack);
    stream.WriteInt16(static_cast<std::int16_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        GetFrame(i)->WriteData(stream);
    strip_->WriteData(stream);
    SetTransparentColor(kept);
}
