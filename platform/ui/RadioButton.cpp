/*
 * Keeps at most one checked radio button per parent. SetChecked(true) unchecks every sibling radio
 * button, then runs the click handling unless the form is loading. Click, Space, the accelerator
 * and the arrow keys all end in SetChecked. The arrows pick the next or previous focusable radio
 * button in the parent's tab order, wrapping round at either end.
 */
#include "platform/ui/RadioButton.h"

#include <algorithm>
#include <vector>

#include "platform/classes/PropertyList.h"
#include "platform/ui/ControlProps.h"

const TPropertyList& TRadioButton::PublishedList()
{
    namespace P = ControlProps;
    static const TPropertyList list(TComponent::PublishedList(), {
        P::Left(), P::Top(), P::Width(), P::Height(), P::Align(), P::Caption(),
        TPropInfo::Boolean<TRadioButton>("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).WithDefault(0),
        P::Color(clBtnFace), P::Enabled(), P::Font(), P::ParentFont(), P::TabOrder(), P::TabStop(true), P::Visible(),
        P::OnClick(), P::OnKeyDown(), P::OnKeyPress(), P::OnMouseDown(), P::OnMouseMove(), P::OnMouseUp(),
    });
    return list;
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool v)
{
    // Checking an already checked button returns here, so neither Changed nor OnClick runs.
    if (v == checked_)
        return;
    checked_ = v;
    Changed();
    if (!v)
        return;
    // A sibling gets SetChecked(false), which stops after its own Changed, so the recursion goes
    // one level deep.
    if (TWinControl* group = Parent())
        for (int i = 0; i < group->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(group->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    // A form being read sets its stored state without running handlers.
    if (!Loading())
        TWinControl::Click();
}

void TRadioButton::Click()
{
    // SetChecked calls TWinControl::Click by its qualified name, so this override is not entered
    // again.
    SetChecked(true);
}

void TRadioButton::KeyDown(std::uint16_t& key, TShiftState shift)
{
    // The OnKeyDown handler sees the key first. Setting it to 0 skips everything below, since 0
    // matches none of the keys tested.
    TWinControl::KeyDown(key, shift);
    if ((shift & (ssAlt | ssCtrl)) != 0)
        return;
    if (key == VK_SPACE) {
        key = 0;
        Click();
        return;
    }
    const bool forward = key == VK_DOWN || key == VK_RIGHT;
    if (!forward && key != VK_UP && key != VK_LEFT)
        return;
    key = 0;
    // The arrows move round the group, in tab order, and check where they
    // arrive.
    TWinControl* group = Parent();
    if (!group)
        return;
    std::vector<TWinControl*> order;
    group->GetTabOrderList(order);
    // GetTabOrderList also lists children's children, so the list is cut down to direct children
    // that are radio buttons able to take the focus.
    std::erase_if(order, [group](TWinControl* c) {
        return c->Parent() != group || !dynamic_cast<TRadioButton*>(c) || !c->CanFocus();
    });
    const auto at = std::find(order.begin(), order.end(), this);
    // With fewer than two buttons, or with this one unable to take the focus, nothing moves,
    // although the key has already been cleared.
    if (order.size() < 2 || at == order.end())
        return;
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    // Adding n - 1 instead of subtracting 1 keeps the index from going negative. Example with 4
    // buttons: forward from index 3 gives (3+1)%4 = 0, and back from index 0 gives (0+3)%4 = 3.
    const auto i = ((at - order.begin()) + (forward ? 1 : n - 1)) % n;
    auto* next = static_cast<TRadioButton*>(order[static_cast<std::size_t>(i)]);
    next->SetFocus();
    next->SetChecked(true);
}

bool TRadioButton::Accelerate()
{
    // The button is checked even when it cannot take the focus, and the accelerator is always
    // reported as handled.
    if (CanFocus())
        SetFocus();
    Click();
    return true;
}
