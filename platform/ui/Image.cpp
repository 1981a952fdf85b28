/*
 * Paints a picture into the parent form's canvas, clipped to the control's rectangle, and hands
 * out the canvas of the picture's bitmap for drawing. The constructor hooks the picture's OnChange
 * to Invalidate, so replacing the graphic repaints the control. SetStretch and SetCenter repaint
 * too, but only when the value really changes. Canvas turns an empty picture into a bitmap the
 * size of the control before returning that bitmap's canvas.
 */
#include "platform/ui/Image.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/PropertyList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"

const TPropertyList& TImage::PublishedList()
{
    static const TPropertyList list(TControl::PublishedList(), {
        TPropInfo::Boolean<TImage>("Center", &TImage::Center, &TImage::SetCenter).WithDefault(0),
        TPropInfo::Object<TImage>("Picture", &TImage::PictureObject),
        TPropInfo::Boolean<TImage>("Stretch", &TImage::Stretch, &TImage::SetStretch).WithDefault(0),
    });
    return list;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 105, 105);
    picture_.OnChange = [this] { Invalidate(); };
}

void TImage::SetStretch(bool v)
{
    if (v == stretch_)
        return;
    stretch_ = v;
    Invalidate();
}

void TImage::SetCenter(bool v)
{
    if (v == center_)
        return;
    center_ = v;
    Invalidate();
}

TCanvas& TImage::Canvas()
{
    if (!picture_.Graphic()) {
        auto bitmap = std::make_unique<TBitmap>(Width(), Height());
        picture_.SetGraphic(std::move(bitmap));
    }
    auto* bitmap = dynamic_cast<TBitmap*>(picture_.Graphic());
    if (!bitmap)
        throw EInvalidOperation();
    return bitmap->Canvas();
}

void TImage::Paint()
{
    TCanvas* canvas = ParentFormCanvas();
    const TGraphic* graphic = picture_.Graphic();
    if (!canvas || !graphic || graphic->Empty())
        return;
    const TRect area = FormRect();
    HDC dc = canvas->Handle();
    // The clip is the control's area cut down to any clip already set, and the old state is put
    // back at the end, so the picture neither spills outside the control nor widens the caller's
    // clip.
    const bool hadClip = dc->HasClip();
    const TRect oldClip = dc->Clip();
    TRect clip = area;
    if (hadClip)
        IntersectRect(clip, clip, oldClip);
    dc->SetClip(clip);

    const int w = graphic->Width();
    const int h = graphic->Height();
    // Stretch wins over Center. Only a bitmap is stretched; a graphic of another kind is drawn at
    // the top-left corner unscaled.
    if (stretch_) {
        if (auto* bitmap = dynamic_cast<const TBitmap*>(graphic))
            StretchBltRect(dc, area, const_cast<TBitmap*>(bitmap)->Canvas().Handle(), Rect(0, 0, w, h), SRCCOPY);
        else
            canvas->Draw(area.Left, area.Top, *graphic);
    } else if (center_) {
        // Example: a control 105 wide with a graphic 45 wide starts drawing at area.Left + 30. A
        // graphic larger than the control gets a negative offset, and the clip trims it.
        canvas->Draw(area.Left + (Width() - w) / 2, area.Top + (Height() - h) / 2, *graphic);
    } else {
        canvas->Draw(area.Left, area.Top, *graphic);
    }

    if (hadClip)
        dc->SetClip(oldClip);
    else
        dc->ClearClip();
}
