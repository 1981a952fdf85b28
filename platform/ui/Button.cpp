/*
 * Implements the push button: its published property table for form files and its default size.
 * Clicks, Enter and Space, and accelerators all lead to Click. Click sets the form's ModalResult
 * first and then fires OnClick.
 */
#include "platform/ui/Button.h"

#include "platform/classes/PropertyList.h"
#include "platform/ui/ControlProps.h"
#include "platform/ui/Form.h"

const TPropertyList& TButton::PublishedList()
{
    namespace P = ControlProps;
    // The button's own entries follow the inherited component ones; Cancel, Default and
    // ModalResult have 0 as their default.
    static const TPropertyList list(TComponent::PublishedList(), {
        P::Left(), P::Top(), P::Width(), P::Height(), P::Align(),
        TPropInfo::Boolean<TButton>("Cancel", &TButton::Cancel, &TButton::SetCancel).WithDefault(0),
        P::Caption(),
        TPropInfo::Boolean<TButton>("Default", &TButton::Default, &TButton::SetDefault).WithDefault(0),
        P::Enabled(), P::Font(),
        TPropInfo::Integer<TButton>("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).WithDefault(0),
        P::ParentFont(), P::TabOrder(), P::TabStop(true), P::Visible(),
        P::OnClick(), P::OnKeyDown(), P::OnKeyPress(), P::OnMouseDown(), P::OnMouseMove(), P::OnMouseUp(),
    });
    return list;
}

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool v)
{
    if (v == default_)
        return;
    default_ = v;
    Changed(); // a default button looks different
}

void TButton::Click()
{
    // With mrNone the form is left alone. A button that is not on a form skips this step but still
    // fires OnClick.
    if (modalResult_ != mrNone)
        if (TForm* form = ParentForm())
            form->SetModalResult(modalResult_);
    TWinControl::Click();
}

void TButton::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    // The base call runs first, so an OnKeyDown handler that sets key to 0 prevents the click. Alt
    // or Ctrl held also prevents it; Shift does not. The key is zeroed so nothing later handles it
    // again.
    if ((key == VK_RETURN || key == VK_SPACE) && (shift & (ssAlt | ssCtrl)) == 0) {
        key = 0;
        Click();
    }
}

bool TButton::Accelerate()
{
    // Returning true reports the accelerator as handled.
    Click();
    return true;
}
