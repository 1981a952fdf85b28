#pragma once

#include <string>
#include <string_view>

#include "platform/classes/Component.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiTypes.h"

class TForm;
class TWinControl;

// Anything with a place on a form: a position and size within its parent's
// client area, alignment, visibility, a colour, a caption, a font, and mouse
// events. Changes that show mark the control's area of its form for
// repainting and tell the control through Changed, which windowed controls
// pass on to the backend.
//
// A control with ParentFont uses its parent's font and follows its changes;
// changing its own font ends that.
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
    // The caption of a label, button or form; the text of an edit.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& caption);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    TFont* FontObject() { return &font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    // Whether the control, and every parent below its form, is enabled and
    // visible: whether a user can reach it once the form shows.
    bool CanUse() const;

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
    // A property the user sees changed (bounds, visibility, enabled, colour,
    // caption, font, or the parent). The default does nothing.
    virtual void Changed() {}
    // After Caption changed; the default calls Changed.
    virtual void TextChanged() { Changed(); }
    // Whether the text is a secret (a password edit's): its bytes are then
    // overwritten whenever it is replaced, so none stays behind in memory.
    virtual bool SecretText() const { return false; }
    // Overwrites the text's bytes and empties it.
    void WipeCaption();
    // After the font changed, its own or the parent's it follows.
    virtual void FontChanged() { Changed(); }
    // Takes the parent's font while ParentFont holds.
    void AdoptParentFont();

private:
    // The form drops its focus from a control that leaves it, and moves it
    // on from one that became disabled or hidden.
    void LeaveForm();
    void CheckFormFocus();

    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TAlign align_ = TAlign::alNone;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    TWinControl* parent_ = nullptr;
    std::string text_;
    TFont font_;
    bool parentFont_ = true;
    bool adoptingFont_ = false;
};

// The accelerator of a caption: the letter after a single '&', upper-cased,
// or 0 ("&&" stands for an ampersand).
char AcceleratorChar(std::string_view caption);
