#pragma once

#include <cstdint>

#include "platform/classes/List.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/Image.h"
#include "sprites/ThreeD.h"

class TCanvas;
class TVSprite;

// An image control whose picture is the background of a set of sprites. It
// keeps the sprites that chose it in depth order (farthest first) and
// recomposes any changed rectangle off screen in TempBitmap, copying it to
// the form in one transfer, so that moving sprites neither flicker nor leave
// traces. Sprites are drawn only when the box's parent is a form.
class TSpriteBox : public TImage {
public:
    KV_CLASS_NAME(TSpriteBox)
    KV_PUBLISHED

    // The depth that asks RepaintRect to use a rectangle as given.
    static constexpr int NoProjection = -9999;

    explicit TSpriteBox(TComponent* owner);
    // Detaches every sprite, last first, before the control goes.
    ~TSpriteBox() override;

    void Paint() override;
    // Recomposes Rect (box coordinates) and shows it. Z is the depth of the
    // sprite whose old or new place Rect is; under pseudo-3D the rectangle is
    // projected with it, unless it is NoProjection.
    virtual void RepaintRect(const TRect& rect, int z);

    // No repaint in any of these: the sprite repaints itself when it needs to.
    void AddSprite(TVSprite* sprite);
    void RemoveSprite(TVSprite* sprite);
    // Restores the depth order after the sprite's Z changed.
    void ReorderSprite(TVSprite* sprite);
    int SpriteCount() const { return spriteList_.Count(); }
    // EListError outside 0 .. SpriteCount - 1.
    TVSprite* Sprites(int index) const { return static_cast<TVSprite*>(spriteList_.Items(index)); }

    TThreeD& ThreeD() { return threeD_; }
    const TThreeD& ThreeD() const { return threeD_; }
    TThreeD* ThreeDObject() { return &threeD_; }

    // The canvas of the parent when the parent is a form, else nullptr: it
    // does not look past a panel to the form, so a box on a panel shows its
    // picture, but no sprites.
    TCanvas* FormCanvas() const;
    // Clips the form canvas to the box, keeping the former clip box; a second
    // call before RestoreClip does nothing.
    void SetClip();
    void RestoreClip();

private:
    void SortIntoPlace(int index);
    int OrderStep(int index) const;
    void ComposeBackground(const TRect& rect, TCanvas& work, const TRect& workRect);
    TRect BoxRect() const { return Rect(Left(), Top(), Left() + Width(), Top() + Height()); }

    bool clipSaved_ = false;
    TRect savedClip_{};
    TThreeD threeD_;
    TList spriteList_;
};
