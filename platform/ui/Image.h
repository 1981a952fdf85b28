#pragma once

#include "platform/ui/GraphicControl.h"
#include "platform/ui/Picture.h"

class TCanvas;

// A graphic control that shows a picture: at its top-left corner, centred
// (Center) or stretched over the whole control (Stretch).
class TImage : public TGraphicControl {
public:
    KV_CLASS_NAME(TImage)
    KV_PUBLISHED

    explicit TImage(TComponent* owner);

    TPicture& Picture() { return picture_; }
    TPicture* PictureObject() { return &picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);

    // The canvas of the picture's bitmap. An empty picture first becomes a
    // new bitmap of the control's size; a picture holding a graphic of
    // another kind raises EInvalidOperation.
    TCanvas& Canvas();

    void Paint() override;

private:
    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
};
