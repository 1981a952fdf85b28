#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "sprites/Frame.h"
#include "sprites/IOBitmap.h"
#include "sprites/Name.h"
#include "sprites/PersistentList.h"

class TCanvas;
class TFiler;
class TStream;

// The frames of one sprite and the two bitmaps that hold their pixels: a
// colour strip with one cell per frame and a monochrome mask of the same size
// (1 = transparent). While TransparentColor is not black, the transparent
// pixels of the strip hold black so that a draw is AND mask, OR strip. The
// list stores itself as the binary property "Data".
class TFrameList : public TPersistentList {
public:
    KV_CLASS_NAME(TFrameList)

    // Cell coordinates and sizes are 16-bit, so no strip grows past this.
    static constexpr int MaxStripSize = 32767;

    explicit TFrameList(TColor transparentColor);
    ~TFrameList() override;

    // Declares "Data", stored always (an empty list too).
    void DefineProperties(TFiler& filer) override;
    // From another frame list: its colour, strips and frames (name and cell).
    void Assign(const TPersistent& source) override;
    // Frees all frames without closing gaps, then takes both strips to 0 x 0.
    // An empty list is left as it is.
    void Clear() override;

    // Raises EListError for an index outside 0 .. Count - 1.
    TFrame* GetFrame(int index) const;
    // The first frame named exactly Name, or -1.
    int IndexOf(const TName& name) const;
    // Appends a frame showing Bitmap at the right end of the strip, with its
    // mask for the list's transparent colour. Names need not be unique.
    TFrame* Add(const TName& name, const TBitmap& bitmap);

    TColor TransparentColor() const { return transparentColor_; }
    // Rebuilds every mask for Color, giving the old colour back first.
    void SetTransparentColor(TColor color);
    // The largest FrameWidth and the largest FrameHeight, each on its own;
    // 0 and 0 for an empty list.
    void GetMaxFrameSize(int& width, int& height) const;

    TIOBitmap& StripBitmap() const { return *strip_; }
    TIOBitmap& MaskBitmap() const { return *mask_; }
    TCanvas& StripCanvas() const;

    // Copies Bitmap into the strip at (X, Y), or appended at the right end
    // when X or Y is -1; X and Y receive the cell. Raises EFrame, changing
    // nothing, when the cell would reach past MaxStripSize.
    void PlaceBitmap(const TBitmap& bitmap, std::int16_t& x, std::int16_t& y);
    // Closes the gap Frame's cell leaves in both strips and moves the frames
    // right of it to the left; nothing while clearing. Frame stays in FList.
    void RemoveFrameArea(const TFrame& frame);

    // The "Data" block. ReadData appends the frames it reads and replaces the
    // strip; bad data raises an exception and keeps the frames read before
    // the bad part, without building masks.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream);

    bool Clearing() const { return clearing_; }
    bool HasStripData() const { return hasStripData_; }

private:
    friend class TFrame;

    void ReadFrames(TStream& stream, int count);
    // Destroys the frames from Index on without touching the strips.
    void DiscardFramesFrom(int index);
    // For each frame from First on: whether no earlier frame from First on
    // has the same cell.
    std::vector<bool> FirstOfTheirCells(int first) const;

    TColor transparentColor_;
    std::unique_ptr<TIOBitmap> strip_;
    std::unique_ptr<TIOBitmap> mask_;
    bool clearing_ = false;
    bool hasStripData_ = false;
};
