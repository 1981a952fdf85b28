/*
 * Lists the form-file properties a group box publishes and makes a new box 185 by 105 and not a
 * tab stop. Its accelerator moves the focus to the first control inside it, in tab order, that can
 * take it.
 */
#include "platform/ui/GroupBox.h"

#include "platform/classes/PropertyList.h"
#include "platform/ui/ControlProps.h"

const TPropertyList& TGroupBox::PublishedList()
{
    namespace P = ControlProps;
    static const TPropertyList list(TComponent::PublishedList(), {
        P::Left(), P::Top(), P::Width(), P::Height(), P::Align(), P::Caption(), P::Color(clBtnFace), P::Enabled(),
        P::Font(), P::ParentFont(), P::TabOrder(), P::TabStop(false), P::Visible(),
        P::OnClick(), P::OnMouseDown(), P::OnMouseMove(), P::OnMouseUp(),
    });
    return list;
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(false);
    SetBounds(0, 0, 185, 105);
}

// Returns false when nothing inside can take the focus, so the form's accelerator search moves on
// to the next candidate.
bool TGroupBox::Accelerate()
{
    std::vector<TWinControl*> inside;
    GetTabOrderList(inside);
    for (TWinControl* c : inside)
        if (c->CanFocus()) {
            c->SetFocus();
            return true;
        }
    return false;
}
