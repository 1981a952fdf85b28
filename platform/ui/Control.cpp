/*
 * Implements the base control's bounds, alignment, visibility, enabled state, colour, caption and
 * font. Each setter ignores an unchanged value; otherwise it invalidates the old and new areas on
 * the form, asks the parent to realign when the control is aligned, and calls Changed. Parent
 * links lead up to the form, which handles repainting and moves focus when a control leaves, hides
 * or becomes disabled. A flag set around the copy in AdoptParentFont separates adopting the
 * parent's font from the control's own font edits.
 */
#include "platform/ui/Control.h"

#include "platform/classes/PropertyList.h"
#include "platform/classes/TextUtil.h"
#include "platform/ui/ControlProps.h"
#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

const TPropertyList& TControl::PublishedList()
{
    namespace P = ControlProps;
    static const TPropertyList list(TComponent::PublishedList(), {
        P::Left(), P::Top(), P::Width(), P::Height(), P::Align(), P::Color(clBtnFace), P::Enabled(), P::Visible(),
        P::OnClick(), P::OnMouseDown(), P::OnMouseMove(), P::OnMouseUp(),
    });
    return list;
}

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    // Any font change not made by AdoptParentFont counts as the control's own and ends ParentFont.
    font_.OnChange = [this] {
        if (!adoptingFont_)
            parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // Invalidate and LeaveForm both find the form through parent_, so they run while the control
    // is still linked to its parent.
    if (parent_) {
        Invalidate();
        LeaveForm();
        parent_->RemoveControl(this);
    }
}

void TControl::LeaveForm()
{
    if (TForm* form = ParentForm(); form && form != this)
        form->ControlRemoving(this);
}

void TControl::CheckFormFocus()
{
    if (TForm* form = ParentForm(); form && form != this)
        form->CheckFocus();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Sizes are clamped before the comparison, so setting a width of -5 when the width is already
    // 0 changes nothing.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Invalidating before and after the change repaints both areas. For example, a move from (0,0)
    // to (100,0) marks both the old and the new rectangle.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
    // Only aligned controls trigger Realign, which may place this control again through
    // PlaceAligned.
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
    Changed();
}

void TControl::PlaceAligned(const TRect& r)
{
    // The clamp is done in 64 bits, so a rectangle whose right edge lies left of its left edge
    // gives a width of 0 rather than a negative one.
    const int w = static_cast<int>(std::max<std::int64_t>(r.Width(), 0));
    const int h = static_cast<int>(std::max<std::int64_t>(r.Height(), 0));
    // Windowed controls take the full SetBounds path, including Changed, so the backend mirrors
    // their bounds. Other controls only update their fields and repaint, with no Changed.
    if (auto* self = dynamic_cast<TWinControl*>(this)) {
        self->SetBounds(r.Left, r.Top, w, h);
        return;
    }
    if (r.Left == left_ && r.Top == top_ && w == width_ && h == height_)
        return;
    Invalidate();
    left_ = r.Left;
    top_ = r.Top;
    width_ = w;
    height_ = h;
    Invalidate();
}

void TControl::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    if (parent_)
        parent_->Realign();
}

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    Invalidate();
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
    CheckFormFocus();
    Changed();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Invalidate();
    CheckFormFocus();
    Changed();
}

void TControl::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Invalidate();
    Changed();
}

void TControl::SetCaption(const std::string& caption)
{
    if (caption == text_)
        return;
    // For secret text the old bytes are overwritten before the string is replaced, so the
    // assignment cannot leave them behind in freed memory.
    if (SecretText())
        WipeString(text_);
    // Captions are drawn by the backend's widgets and window frames, not on
    // the form's surface: nothing to repaint there.
    text_ = caption;
    TextChanged();
}

void TControl::WipeCaption()
{
    // TextChanged fires only when there was text to wipe.
    const bool had = !text_.empty();
    WipeString(text_);
    if (had)
        TextChanged();
}

void TControl::SetParentFont(bool v)
{
    if (v == parentFont_)
        return;
    parentFont_ = v;
    // Turning ParentFont off keeps the current font; only turning it on copies the parent's font.
    if (v)
        AdoptParentFont();
}

void TControl::AdoptParentFont()
{
    if (!parentFont_ || !parent_)
        return;
    // The flag makes the font's OnChange treat this copy as inherited, so ParentFont stays true.
    adoptingFont_ = true;
    font_.Assign(parent_->Font());
    adoptingFont_ = false;
}

// The form itself does not count: its controls are chosen for the focus
// before it is shown.
bool TControl::CanUse() const
{
    for (const TControl* c = this; c->parent_; c = c->parent_)
        if (!c->visible_ || !c->enabled_)
            return false;
    return true;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    // Leaving the old parent repaints the vacated area and lets the form drop its focus before the
    // control is unlinked. The new parent is then linked, its font adopted if ParentFont holds,
    // and the new area repainted.
    if (parent_) {
        Invalidate();
        LeaveForm();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        AdoptParentFont();
        Invalidate();
    }
    // Changed also runs when the new parent is nullptr, so a windowed control reports being
    // detached.
    Changed();
}

TForm* TControl::ParentForm() const
{
    const TControl* top = this;
    // Walks up to the topmost control. The result is null when that control is not a form, for
    // example when the control has not yet been placed on any form.
    while (top->parent_)
        top = top->parent_;
    return const_cast<TForm*>(dynamic_cast<const TForm*>(top));
}

TRect TControl::FormRect() const
{
    TRect r = BoundsRect();
    // Adds the offsets of each parent below the form, but not the form's own position. A control
    // at (5,5) inside a panel at (10,20) gives (15,25).
    for (const TControl* p = parent_; p && p->parent_; p = p->parent_)
        OffsetRect(r, p->left_, p->top_);
    return r;
}

bool TControl::Showing() const
{
    // Unlike CanUse, the top control counts here, so a hidden form makes all of its controls not
    // showing.
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_)
            return false;
    return true;
}

void TControl::Invalidate()
{
    // A form does not invalidate itself, and a control with no form does nothing.
    if (TForm* form = ParentForm(); form && form != this)
        form->InvalidateRect(FormRect());
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

TComponent* TControl::GetParentComponent() const
{
    return parent_;
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A parent component that is not windowed is ignored, and the parent stays as it was.
    if (auto* w = dynamic_cast<TWinControl*>(parent))
        SetParent(w);
}

char AcceleratorChar(std::string_view caption)
{
    // The condition i + 1 < size means a trailing '&' has no letter and yields 0. A "&&" skips
    // both characters, so "A&&B&c" returns 'C'.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        const char c = caption[i + 1];
        // Only ASCII lower-case letters are upper-cased; any other character is returned as it is.
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}
