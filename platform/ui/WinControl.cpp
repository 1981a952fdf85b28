/*
 * Base for controls that hold children. It keeps the children in controls_ in insertion order,
 * lays out the aligned ones, orders them for tabbing, routes focus through the parent form, and
 * reports changes to the application's backend. announced_ records that the backend has been told
 * about this control. After that, Changed and the destructor reach the backend even when there is
 * no parent form.
 */
#include "platform/ui/WinControl.h"

#include <algorithm>

#include "platform/classes/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"

namespace {
Backend* CurrentBackend()
{
    // Without an application there is no backend, and callers skip their backend work.
    return Application ? &Application->GetBackend() : nullptr;
}
} // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // The backend gets the control while its parent and bounds still hold.
    if (announced_)
        if (Backend* b = CurrentBackend())
            b->ControlDestroyed(*this);
    // Controls owned elsewhere outlive their parent; they just lose it.
    for (TControl* c : controls_)
        c->parent_ = nullptr;
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        throw EListError();
    // An index outside 0..ControlCount()-1 throws EListError.
    return controls_[static_cast<std::size_t>(index)];
}

TControl* TWinControl::ControlAtPos(int x, int y, int& localX, int& localY)
{
    // The children are searched from last inserted to first, so the one on top wins. Invisible or
    // disabled children let the point through to those below or to this control. Example: a child
    // at Left 10, Top 20 turns (15,25) into local (5,5). A windowed child recurses and may return
    // itself.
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
    // The size is compared before the base call changes it; a pure move does not realign.
    const bool resized = width != Width() || height != Height();
    TControl::SetBounds(left, top, width, height);
    if (resized)
        Realign();
}

void TWinControl::InsertControl(TControl* control)
{
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        // A new windowed child gets a tab order equal to the count of windowed children already
        // present, so the first gets 0 and the second 1. Non-windowed children are not counted.
        int siblings = 0;
        for (TControl* c : controls_)
            siblings += dynamic_cast<TWinControl*>(c) != nullptr;
        w->tabOrder_ = siblings;
    }
    controls_.push_back(control);
    if (control->Align() != TAlign::alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* control)
{
    std::erase(controls_, control);
    // Children removed while this control is being destroyed do not trigger a layout.
    if (control->Align() != TAlign::alNone && !HasState(TComponentStateFlag::csDestroying))
        Realign();
}

void TWinControl::Realign()
{
    // aligning_ keeps Realign from entering itself again while it places children.
    if (aligning_)
        return;
    aligning_ = true;
    TRect room = ClientRect();
    // All alTop children are placed first, then alBottom, alLeft and alRight, and alClient
    // children get what is left. Example: client (0,0,200,100). A 20-high top child takes
    // (0,0,200,20). A 50-wide left child takes (0,20,50,100). A client child gets (50,20,200,100).
    // The min and max calls keep room from inverting when children need more than there is.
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

void TWinControl::SetTabOrder(int v)
{
    // The value is stored as given. Duplicates are allowed; GetTabOrderList breaks ties.
    tabOrder_ = v;
}

bool TWinControl::CanFocus() const
{
    const TForm* form = ParentForm();
    // A form cannot focus itself, and a control without a tab stop cannot be focused.
    return form && form != this && tabStop_ && CanUse();
}

bool TWinControl::Focused() const
{
    const TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus()
{
    TForm* form = ParentForm();
    if (!form || form == this)
        return;
    form->SetActiveControl(this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    // Ties go by the order of insertion, the index in controls_.
    std::vector<std::pair<TWinControl*, std::size_t>> children;
    // The order is depth first: each child is followed at once by its own windowed descendants.
    // The list is appended to, not cleared.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(controls_[i]))
            children.emplace_back(w, i);
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        return a.first->tabOrder_ != b.first->tabOrder_ ? a.first->tabOrder_ < b.first->tabOrder_ : a.second < b.second;
    });
    for (const auto& [w, index] : children) {
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::Changed()
{
    // Changes are not sent before the control first has a parent form. Once one is sent,
    // announced_ stays true.
    if (!announced_ && !ParentForm())
        return;
    if (Backend* b = CurrentBackend()) {
        announced_ = true;
        b->ControlChanged(*this);
    }
}

void TWinControl::FontChanged()
{
    // Children adopt the new font before this control reports its own change.
    for (TControl* c : controls_)
        c->AdoptParentFont();
    Changed();
}
