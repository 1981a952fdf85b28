#include "platform/ui/Control.h"

#include "platform/classes/PropertyList.h"
#include "platform/ui/ColorIdents.h"
#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

namespace {
const TIdentMap& AlignNames()
{
    static const TIdentMap map{{"alNone", 0}, {"alTop", 1},   {"alBottom", 2},
                               {"alLeft", 3}, {"alRight", 4}, {"alClient", 5}};
    return map;
}
} // namespace

const TPropertyList& TControl::PublishedList()
{
    static const TPropertyList list(TComponent::PublishedList(), {
        TPropInfo::Integer<TControl>("Left", &TControl::Left, &TControl::SetLeft),
        TPropInfo::Integer<TControl>("Top", &TControl::Top, &TControl::SetTop),
        TPropInfo::Integer<TControl>("Width", &TControl::Width, &TControl::SetWidth),
        TPropInfo::Integer<TControl>("Height", &TControl::Height, &TControl::SetHeight),
        TPropInfo::Enumeration<TControl>("Align", AlignNames(), &TControl::Align, &TControl::SetAlign).WithDefault(0),
        TPropInfo::Color<TControl>("Color", ColorIdents(), &TControl::Color, &TControl::SetColor).WithDefault(clBtnFace),
        TPropInfo::Boolean<TControl>("Enabled", &TControl::Enabled, &TControl::SetEnabled).WithDefault(1),
        TPropInfo::Boolean<TControl>("Visible", &TControl::Visible, &TControl::SetVisible).WithDefault(1),
        TPropInfo::Event<TControl>("OnClick", &TControl::OnClick),
        TPropInfo::Event<TControl>("OnMouseDown", &TControl::OnMouseDown),
        TPropInfo::Event<TControl>("OnMouseMove", &TControl::OnMouseMove),
        TPropInfo::Event<TControl>("OnMouseUp", &TControl::OnMouseUp),
    });
    return list;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl()
{
    if (parent_) {
        Invalidate();
        parent_->RemoveControl(this);
    }
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
}

void TControl::PlaceAligned(const TRect& r)
{
    const int w = static_cast<int>(std::max<std::int64_t>(r.Width(), 0));
    const int h = static_cast<int>(std::max<std::int64_t>(r.Height(), 0));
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
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Invalidate();
}

void TControl::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Invalidate();
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_) {
        Invalidate();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        Invalidate();
    }
}

TForm* TControl::ParentForm() const
{
    const TControl* top = this;
    while (top->parent_)
        top = top->parent_;
    return const_cast<TForm*>(dynamic_cast<const TForm*>(top));
}

TRect TControl::FormRect() const
{
    TRect r = BoundsRect();
    for (const TControl* p = parent_; p && p->parent_; p = p->parent_)
        OffsetRect(r, p->left_, p->top_);
    return r;
}

bool TControl::Showing() const
{
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_)
            return false;
    return true;
}

void TControl::Invalidate()
{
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
    if (auto* w = dynamic_cast<TWinControl*>(parent))
        SetParent(w);
}
