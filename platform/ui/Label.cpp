/*
 * Publishes a label's properties and keeps its state. Each setter stores a new value and calls
 * Changed, which passes the label to the backend; an unchanged value does nothing. FocusControl is
 * a weak link. The label asks the target for free notification, so Notification clears the pointer
 * when that control goes away. Accelerate moves the focus to the target when it can take it.
 */
#include "platform/ui/Label.h"

#include "platform/classes/PropertyList.h"
#include "platform/ui/ControlProps.h"

namespace {
const TIdentMap& AlignmentNames()
{
    // The numbers follow the order of TAlignment's enumerators, which is what the Enumeration
    // property reads and writes.
    static const TIdentMap map{{"taLeftJustify", 0}, {"taRightJustify", 1}, {"taCenter", 2}};
    return map;
}
} // namespace

const TPropertyList& TLabel::PublishedList()
{
    namespace P = ControlProps;
    // The list builds on TComponent's list rather than a control's, so only the control properties
    // named here are published; Color defaults to clBtnFace.
    static const TPropertyList list(TComponent::PublishedList(), {
        P::Left(), P::Top(), P::Width(), P::Height(), P::Align(),
        TPropInfo::Enumeration<TLabel>("Alignment", AlignmentNames(), &TLabel::Alignment, &TLabel::SetAlignment)
            .WithDefault(0),
        TPropInfo::Boolean<TLabel>("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).WithDefault(1),
        P::Caption(), P::Color(clBtnFace), P::Enabled(),
        TPropInfo::Reference<TLabel>("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl),
        P::Font(), P::ParentFont(),
        TPropInfo::Boolean<TLabel>("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).WithDefault(0),
        P::Visible(),
        TPropInfo::Boolean<TLabel>("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).WithDefault(0),
        P::OnClick(), P::OnMouseDown(), P::OnMouseMove(), P::OnMouseUp(),
    });
    return list;
}

TLabel::TLabel(TComponent* owner) : TWinControl(owner)
{
    // With no tab stop CanFocus is false, so the label itself never takes the focus; it only
    // passes it on.
    SetTabStop(false);
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetAlignment(TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    Changed();
}

void TLabel::SetAutoSize(bool v)
{
    if (v == autoSize_)
        return;
    autoSize_ = v;
    Changed();
}

void TLabel::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    Changed();
}

void TLabel::SetWordWrap(bool v)
{
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    Changed();
}

void TLabel::SetFocusControl(TWinControl* control)
{
    // The old target is unregistered first, so freeing it later does not notify this label.
    // Setting the same control again removes the registration and then adds it back.
    if (focusControl_)
        focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    if (control)
        control->FreeNotification(this);
}

bool TLabel::Accelerate()
{
    // The method answers false when there is no target or the target cannot take the focus, and it
    // changes nothing in that case.
    if (!focusControl_ || !focusControl_->CanFocus())
        return false;
    focusControl_->SetFocus();
    return true;
}

void TLabel::Notification(TComponent* component, TOperation operation)
{
    // The base class handles the notification first; afterwards a removed target is cleared, so
    // FocusControl never points at a freed control.
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == focusControl_)
        focusControl_ = nullptr;
}
