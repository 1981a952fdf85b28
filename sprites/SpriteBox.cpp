/*
 * Implements the sprite box: an image that keeps its sprites in a list ordered by descending Z and
 * draws them over its picture on the parent form. Paint draws the picture, then every visible
 * sprite in list order. RepaintRect composes one rectangle off screen from the background and the
 * sprites reaching into it, then transfers it in one piece. Transfers are clipped to the box, and
 * nothing is drawn unless the parent is a form.
 */
#include "sprites/SpriteBox.h"

#include "platform/classes/PropertyList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Form.h"
#include "sprites/Sprframe.h"
#include "sprites/Sprite.h"

#include <algorithm>
#include <limits>

namespace {
// Saturates a 64-bit value into the 32-bit range, so sizes and offsets computed in 64 bits cannot
// wrap.
std::int32_t Clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
} // namespace

const TPropertyList& TSpriteBox::PublishedList()
{
    static const TPropertyList list(TImage::PublishedList(), {
        TPropInfo::Object<TSpriteBox>("ThreeD", &TSpriteBox::ThreeDObject),
    });
    return list;
}

TSpriteBox::TSpriteBox(TComponent* owner) : TImage(owner)
{
    SetWidth(210);
    SetHeight(210);
}

TSpriteBox::~TSpriteBox()
{
    // Walks from the end because each removal shifts only later entries. A TSprite is detached
    // through SetSpriteBox, which removes it from the list; any other member is only dropped.
    for (int i = SpriteCount() - 1; i >= 0; --i) {
        TVSprite* member = Sprites(i);
        if (auto* sprite = dynamic_cast<TSprite*>(member))
            sprite->SetSpriteBox(nullptr);
        else
            spriteList_.Delete(i);
    }
}

void TSpriteBox::AddSprite(TVSprite* sprite)
{
    // Add appends, so the newcomer starts last and moves forward past every sprite of lower depth.
    SortIntoPlace(spriteList_.Add(sprite));
}

void TSpriteBox::RemoveSprite(TVSprite* sprite)
{
    spriteList_.Remove(sprite);
}

void TSpriteBox::ReorderSprite(TVSprite* sprite)
{
    const int index = spriteList_.IndexOf(sprite);
    if (index >= 0)
        SortIntoPlace(index);
}

// Adjacent exchanges with strict comparisons, so sprites of equal depth keep
// their order: a newcomer lands after all of its depth.
void TSpriteBox::SortIntoPlace(int index)
{
    for (;;) {
        // Example: depths 5, 3, 1 and a newcomer of depth 3 at index 3: it passes the 1 and stops
        // behind the existing 3, giving 5, 3, 3, 1.
        const int step = OrderStep(index);
        if (step == 0)
            return;
        spriteList_.Exchange(index, index + step);
        index += step;
    }
}

int TSpriteBox::OrderStep(int index) const
{
    if (SpriteCount() == 1)
        return 0;
    // Larger depths move toward the front, so the list runs from the highest Z to the lowest.
    if (index > 0 && Sprites(index - 1)->GetZ() < Sprites(index)->GetZ())
        return -1;
    if (index >= SpriteCount() - 1)
        return 0;
    if (Sprites(index + 1)->GetZ() > Sprites(index)->GetZ())
        return 1;
    return 0;
}

TCanvas* TSpriteBox::FormCanvas() const
{
    auto* form = dynamic_cast<TForm*>(Parent());
    return form ? &form->Canvas() : nullptr;
}

// The region lives on the stack: the context keeps its own copy of it, and a
// repaint on the hot path should not allocate.
void TSpriteBox::SetClip()
{
    TCanvas* canvas = FormCanvas();
    // clipSaved_ makes a second SetClip before RestoreClip do nothing, so the saved clip is the
    // one from before the first call.
    if (!canvas || clipSaved_)
        return;
    clipSaved_ = true;
    GetClipBox(canvas->Handle(), &savedClip_);
    TRegion region(BoxRect());
    SelectClipRgn(canvas->Handle(), &region);
}

void TSpriteBox::RestoreClip()
{
    TCanvas* canvas = FormCanvas();
    if (!canvas || !clipSaved_)
        return;
    clipSaved_ = false;
    TRegion region(savedClip_);
    SelectClipRgn(canvas->Handle(), &region);
}

void TSpriteBox::Paint()
{
    TImage::Paint();
    TCanvas* canvas = FormCanvas();
    if (!canvas)
        return;
    const TRect area = BoxRect();
    for (int i = 0; i < SpriteCount(); ++i) {
        TVSprite* sprite = Sprites(i);
        if (!sprite->Visible())
            continue;
        // The clip is set and restored around each sprite, so between sprites the form's clip is
        // as it was.
        SetClip();
        if (!threeD_.Enabled) {
            sprite->Plot(*canvas, sprite->GetX(), sprite->GetY(), area);
        } else {
            const TProjection p = threeD_.Project(sprite->GetX(), sprite->GetY(), sprite->GetZ());
            sprite->PlotScaled(*canvas, p.X, p.Y, area, p.Scale);
        }
        RestoreClip();
    }
}

// Where Rect reaches beyond the background bitmap the composition is black,
// as for a box without a picture.
void TSpriteBox::ComposeBackground(const TRect& rect, TCanvas& work, const TRect& workRect)
{
    HDC workDc = work.Handle();
    const TGraphic* graphic = Picture().Graphic();
    TBitmap* background = nullptr;
    if (graphic && !graphic->Empty()) {
        background = &Picture().Bitmap();
        if (background->Empty())
            background = nullptr;
    }
    // The blit alone fills the work area only when the bitmap covers all of Rect; otherwise the
    // area is blackened first.
    const bool inside = background && rect.Left >= 0 && rect.Top >= 0 && rect.Right <= background->Width() &&
                        rect.Bottom <= background->Height();
    if (!inside) {
        work.SetCopyMode(BLACKNESS);
        work.CopyRect(workRect, work, workRect);
        work.SetCopyMode(SRCCOPY);
    }
    if (background) {
        BitBlt(workDc, 0, 0, workRect.Right, workRect.Bottom, background->Canvas().Handle(), rect.Left, rect.Top,
               SRCCOPY);
    }
}

void TSpriteBox::RepaintRect(const TRect& rect, int z)
{
    TRect r = rect;
    // NoProjection marks a rectangle taken as it is; otherwise its top left is projected at depth
    // Z and its size scaled by the projection's scale.
    if (threeD_.Enabled && z != NoProjection) {
        const TProjection p = threeD_.Project(r.Left, r.Top, z);
        r = Bounds(p.X, p.Y, ScaledSize(p.Scale, Clamp32(r.Width())), ScaledSize(p.Scale, Clamp32(r.Height())));
    }
    TBitmap* temp = TempBitmap();
    if (!temp)
        return;
    auto* form = dynamic_cast<TForm*>(Parent());
    if (!form)
        return;
    // An empty rectangle has nothing to show; it also keeps the extents below
    // positive.
    if (IsRectEmpty(r))
        return;
    TCanvas* canvas = &form->Canvas();

    // Beyond TempBitmap nothing is composed or transferred: the form keeps
    // what it showed there. TempBitmap covers every unscaled move; only a
    // projection with a scale above 1 can reach past it.
    TCanvas& work = temp->Canvas();
    const std::int32_t width = Clamp32(r.Width());
    const std::int32_t height = Clamp32(r.Height());
    const TRect workRect = Rect(0, 0, width, height);
    ComposeBackground(r, work, workRect);

    for (int i = 0; i < SpriteCount(); ++i) {
        TVSprite* sprite = Sprites(i);
        if (!sprite->Visible())
            continue;
        if (!threeD_.Enabled) {
            // Sprites are drawn in list order, highest depth first, with coordinates relative to
            // the rectangle's top left.
            if (sprite->Overlaps(r))
                sprite->Plot(work, Clamp32(std::int64_t{sprite->GetX()} - r.Left),
                             Clamp32(std::int64_t{sprite->GetY()} - r.Top), workRect);
        } else {
            const TProjection p = threeD_.Project(sprite->GetX(), sprite->GetY(), sprite->GetZ());
            // Under pseudo-3D the overlap test uses the projected and scaled rectangle, the same
            // one the sprite is drawn in.
            const TRect screen =
                Bounds(p.X, p.Y, ScaledSize(p.Scale, sprite->GetWidth()), ScaledSize(p.Scale, sprite->GetHeight()));
            TRect common;
            if (IntersectRect(common, screen, r))
                sprite->PlotScaled(work, Clamp32(std::int64_t{p.X} - r.Left), Clamp32(std::int64_t{p.Y} - r.Top),
                                   workRect, p.Scale);
        }
    }

    // Box to form coordinates: with the box at Left 100 and r.Left 20, the transfer starts at form
    // column 120.
    OffsetRect(r, Left(), Top());
    SetClip();
    BitBlt(canvas->Handle(), r.Left, r.Top, width, height, work.Handle(), 0, 0, SRCCOPY);
    RestoreClip();
    TRect shown;
    // Only the part inside the box is reported as changed, matching what the clip let through.
    if (IntersectRect(shown, r, BoxRect()))
        form->MarkChanged(shown);
}
