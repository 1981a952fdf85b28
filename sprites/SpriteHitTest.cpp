// Hit testing of TSprite, run by Place whenever the sprite is left visible.

#include "platform/classes/Exceptions.h"
#include "platform/graphics/Rect.h"
#include "sprites/Frame.h"
#include "sprites/FrameList.h"
#include "sprites/SpriteBox.h"
#include "sprites/Sprite.h"

void TSprite::CheckHits()
{
    if (!OnHit || !spriteBox_)
        return;
    if (hitTest_ != THitTest::htRect && hitTest_ != THitTest::htPixel)
        return;
    // The count is read anew each time: a handler may move or remove sprites.
    for (int i = 0; i < spriteBox_->SpriteCount(); ++i) {
        auto* other = dynamic_cast<TSprite*>(spriteBox_->Sprites(i));
        if (!other)
            throw EInvalidCast();
        if (other == this || !other->Visible())
            continue;
        TRect overlap;
        if (!IntersectRect(overlap, BoundsRect(), other->BoundsRect()))
            continue;
        if (hitTest_ == THitTest::htPixel && !PixelsMeet(*other, overlap))
            continue;
        OnHit(this, other);
    }
}

// The masks as the frames are stored: mirroring and the pseudo-3D scale of
// the drawn pictures play no part.
bool TSprite::PixelsMeet(TSprite& other, const TRect& overlap)
{
    TBitmap* mine = CurrentMask();
    TBitmap* theirs = other.CurrentMask();
    if (!mine || !theirs)
        return false;
    const TFrame& myFrame = *frameList_->GetFrame(frameIndex_);
    const TFrame& theirFrame = *other.frameList_->GetFrame(other.frameIndex_);
    const TPoint myOrigin{myFrame.StripX() + overlap.Left - GetLeft(), myFrame.StripY() + overlap.Top - GetTop()};
    const TPoint theirOrigin{theirFrame.StripX() + overlap.Left - other.GetLeft(),
                             theirFrame.StripY() + overlap.Top - other.GetTop()};
    if (!pixelHitTest_)
        pixelHitTest_ = std::make_unique<TPixelHitTest>();
    return pixelHitTest_->Meet(*mine, myOrigin, *theirs, theirOrigin, static_cast<int>(overlap.Width()),
                              static_cast<int>(overlap.Height()));
}

TBitmap* TSprite::CurrentMask() const
{
    return frameIndex_ == -1 ? nullptr : &frameList_->MaskBitmap();
}
