#include "platform/ui/WinControl.h"

#include <algorithm>

#include "platform/classes/Exceptions.h"

TWinControl::~TWinControl()
{
    // Controls owned elsewhere outlive their parent; they just lose it.
    for (TControl* c : controls_)
        c->parent_ = nullptr;
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        throw EListError();
    return controls_[static_cast<std::size_t>(index)];
}

TControl* TWinControl::ControlAtPos(int x, int y, int& localX, int& localY)
{
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || !c->Enabled() || !PtInRect(c->BoundsRect(), Point(x, y)))
            continue;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            return w->ControlAtPos(x - c->Left(), y - c->Top(), localX, localY);
        localX = x - c->Left();
        localY = y - c->Top();
        return c;
    }
    localX = x;
    localY = y;
    return this;
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    const bool resized = width != Width() || height != Height();
    TControl::SetBounds(left, top, width, height);
    if (resized)
        Realign();
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
    if (control->Align() != TAlign::alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* control)
{
    std::erase(controls_, control);
    if (control->Align() != TAlign::alNone && !HasState(TComponentStateFlag::csDestroying))
        Realign();
}

void TWinControl::Realign()
{
    if (aligning_)
        return;
    aligning_ = true;
    TRect room = ClientRect();
    const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
    for (const TAlign align : order) {
        for (TControl* c : controls_) {
            if (c->Align() != align || !c->Visible())
                continue;
            const auto w = static_cast<std::int32_t>(c->Width());
            const auto h = static_cast<std::int32_t>(c->Height());
            switch (align) {
            case TAlign::alTop:
                c->PlaceAligned(Rect(room.Left, room.Top, room.Right, room.Top + h));
                room.Top = std::min(room.Bottom, room.Top + h);
                break;
            case TAlign::alBottom:
                c->PlaceAligned(Rect(room.Left, room.Bottom - h, room.Right, room.Bottom));
                room.Bottom = std::max(room.Top, room.Bottom - h);
                break;
            case TAlign::alLeft:
                c->PlaceAligned(Rect(room.Left, room.Top, room.Left + w, room.Bottom));
                room.Left = std::min(room.Right, room.Left + w);
                break;
            case TAlign::alRight:
                c->PlaceAligned(Rect(room.Right - w, room.Top, room.Right, room.Bottom));
                room.Right = std::max(room.Left, room.Right - w);
                break;
            default: c->PlaceAligned(room); break;
            }
        }
    }
    aligning_ = false;
}
