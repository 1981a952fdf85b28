#pragma once

#include <cstdint>

#include "platform/classes/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Rect.h"
#include "sprites/Name.h"

class TCanvas;
class TFrameList;
class TIOBitmap;

KV_DECLARE_EXCEPTION(EFrame, Exception, "Frame error")

// The one off-screen bitmap that frames, sprites and sprite boxes share; null
// while no frame exists. While it exists it is at least
// (2 x FrameWidth - 1) x (2 x FrameHeight - 1) for every frame: room for the
// union of two overlapping cells of the largest frame. It only grows.
TBitmap* TempBitmap();
// The number of existing frames; TempBitmap exists exactly while it is above 0.
int TempBitmapUsers();

// One picture of a sprite's animation. Its pixels lie in a cell of its list's
// colour strip, and the same cell of the list's monochrome mask marks the
// transparent ones (1 = transparent). The frame's own bitmap content is unused.
class TFrame : public TBitmap {
public:
    KV_CLASS_NAME(TFrame)

    // An unnamed, unplaced 0 x 0 frame of FrameList, before it reads a record
    // or copies another frame. It does not add itself to the list.
    explicit TFrame(TFrameList* frameList);
    // A frame showing Bitmap: the bitmap is appended to the list's strip and
    // its mask is built for TransparentColor. It does not add itself to the
    // list. Both constructors raise EFrame without a list, touching nothing.
    TFrame(const TName& name, TFrameList* frameList, const TBitmap& bitmap, TColor transparentColor);
    // Closes the frame's gap in the strips (unless the list is clearing) and
    // gives up its share of TempBitmap.
    ~TFrame() override;

    // From another frame: name and cell only, the list stays. From anything
    // else: the bitmap's own copy, which does not concern the cell.
    void Assign(const TPersistent& source) override;
    // One 90-byte record of the list's "Data" block.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;

    // Plot is PlotScaled without mirroring at scale 1.
    virtual void Plot(TCanvas& canvas, int x, int y, bool transparent);
    // Draws the cell scaled by Scale (sizes rounded half to even) with its
    // top-left corner at (X, Y), mirrored as asked. A transparent draw ANDs the
    // mask and ORs the strip, so transparent pixels leave the canvas as it was;
    // an opaque draw copies the cell.
    virtual void PlotScaled(TCanvas& canvas, int x, int y, bool mirrorX, bool mirrorY, bool transparent,
                            double scale);

    // Rebuilds the mask cell for Color and blackens the cell's transparent
    // strip pixels. NewFrame: the cell holds the pixels as placed; otherwise
    // as blackened for the list's current transparent colour, which is given
    // back first.
    void MakeMask(TColor color, bool newFrame);
    // Grows TempBitmap to at least (2 x FrameWidth - 1) x (2 x FrameHeight - 1).
    void ResizeTempBitmap();
    // Counts this frame as a user of TempBitmap, creating it for the first.
    void AcquireTempBitmap();

    const TName& Name() const { return name_; }
    TFrameList* FrameList() const { return frameList_; }
    int StripX() const { return stripX_; }
    int StripY() const { return stripY_; }
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    // (StripX, StripY) to (StripX + FrameWidth, StripY + FrameHeight).
    TRect Cell() const;

    // The list's strips. The mask object changes with every MakeMask, so
    // fetch it anew for each use.
    TIOBitmap& StripBitmap() const;
    TIOBitmap& MaskBitmap() const;
    TCanvas& StripCanvas() const;

private:
    friend class TFrameList;

    // The record without growing TempBitmap; the list grows it once the
    // cells are known to lie in the strip.
    void ReadRecord(TStream& stream);
    void ReleaseTempBitmap() noexcept;

    TName name_;
    TFrameList* frameList_ = nullptr;
    std::int16_t stripX_ = -1;
    std::int16_t stripY_ = -1;
    std::int16_t frameWidth_ = 0;
    std::int16_t frameHeight_ = 0;
};
