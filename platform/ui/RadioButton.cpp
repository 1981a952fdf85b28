#include "platform/ui/RadioButton.h"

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
    if (v == checked_)
        return;
    checked_ = v;
    Changed();
    if (!v)
        return;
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
    SetChecked(true);
}

void TRadioButton::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    if (key == VK_SPACE && (shift & (ssAlt | ssCtrl)) == 0) {
        key = 0;
        Click();
    }
}

bool TRadioButton::Accelerate()
{
    if (CanFocus())
        SetFocus();
    Click();
    return true;
}
