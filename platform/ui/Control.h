#pragma once

#include "platform/classes/Component.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/UiTypes.h"

class TForm;
class TWinControl;

// Anything with a place on a form: a position and size within its parent's
// client area, alignment, visibility, a colour, and mouse events. Changes
// that show mark the control's area of its form for repainting.
class TControl : public TComponent {
public:
    KV_CLASS_NAME(TControl)
    KV_PUBLISHED

    explicit TControl(TComponent* owner);
    ~TControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Negative sizes count as 0.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    TRect ClientRect() const { return Rect(0, 0, width_, height_); }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The form the control is on, through its parents (itself for a form).
    virtual TForm* ParentForm() const;
    // The control's rectangle in its form's client coordinates.
    TRect FormRect() const;
    // Whether the control and all its parents are visible.
    bool Showing() const;

    // Marks the control's area of its form for repainting.
    virtual void Invalidate();

    // Input, in the control's own coordinates; the defaults fire the events.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();

    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // Lets a parent place an aligned control without realigning again.
    friend class TWinControl;
    void PlaceAligned(const TRect& r);

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TAlign align_ = TAlign::alNone;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    TWinControl* parent_ = nullptr;
};
