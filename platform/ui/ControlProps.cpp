/*
 * Builds the property descriptors that the control classes share. Each one binds a published name
 * to a getter and setter so form files can read and write the value. Each class picks from these
 * for its own table. WithDefault values, and the Font property's storage condition, decide which
 * values need storing.
 */
#include "platform/ui/ControlProps.h"

#include "platform/ui/ColorIdents.h"
#include "platform/ui/WinControl.h"

namespace {
const TIdentMap& AlignNames()
{
    // alNone is 0, which is also the default that Align declares below.
    static const TIdentMap map{{"alNone", 0}, {"alTop", 1},   {"alBottom", 2},
                               {"alLeft", 3}, {"alRight", 4}, {"alClient", 5}};
    return map;
}
} // namespace

namespace ControlProps {
TPropInfo Left()
{
    return TPropInfo::Integer<TControl>("Left", &TControl::Left, &TControl::SetLeft);
}

TPropInfo Top()
{
    return TPropInfo::Integer<TControl>("Top", &TControl::Top, &TControl::SetTop);
}

TPropInfo Width()
{
    return TPropInfo::Integer<TControl>("Width", &TControl::Width, &TControl::SetWidth);
}

TPropInfo Height()
{
    return TPropInfo::Integer<TControl>("Height", &TControl::Height, &TControl::SetHeight);
}

TPropInfo Align()
{
    return TPropInfo::Enumeration<TControl>("Align", AlignNames(), &TControl::Align, &TControl::SetAlign).WithDefault(0);
}

TPropInfo Caption()
{
    return TPropInfo::String<TControl>("Caption", &TControl::Caption, &TControl::SetCaption);
}

TPropInfo Color(TColor defaultColor)
{
    // The default is chosen per class: controls pass clBtnFace and edits pass clWindow, matching
    // the colour each constructor leaves set.
    return TPropInfo::Color<TControl>("Color", ColorIdents(), &TControl::Color, &TControl::SetColor)
        .WithDefault(defaultColor);
}

TPropInfo Enabled()
{
    return TPropInfo::Boolean<TControl>("Enabled", &TControl::Enabled, &TControl::SetEnabled).WithDefault(1);
}

TPropInfo Font()
{
    // Font is an object property reached through FontObject, a pointer, so its sub-properties are
    // read and written on the control's own font.
    return TPropInfo::Object<TControl>("Font", &TControl::FontObject).StoredWhen([](const TControl& c) {
        return !c.ParentFont();
    });
}

TPropInfo ParentFont()
{
    // A default of 1 matches parentFont_ starting as true.
    return TPropInfo::Boolean<TControl>("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).WithDefault(1);
}

TPropInfo TabOrder()
{
    return TPropInfo::Integer<TWinControl>("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
}

TPropInfo TabStop(bool defaultValue)
{
    // The caller passes TabStop's default; buttons and edits pass true.
    return TPropInfo::Boolean<TWinControl>("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
        .WithDefault(defaultValue);
}

TPropInfo Visible()
{
    return TPropInfo::Boolean<TControl>("Visible", &TControl::Visible, &TControl::SetVisible).WithDefault(1);
}

TPropInfo OnClick()
{
    // Event entries bind the handler member itself rather than a getter and setter pair.
    return TPropInfo::Event<TControl>("OnClick", &TControl::OnClick);
}

TPropInfo OnKeyDown()
{
    // Key events bind to TWinControl, so only windowed classes list them.
    return TPropInfo::Event<TWinControl>("OnKeyDown", &TWinControl::OnKeyDown);
}

TPropInfo OnKeyPress()
{
    return TPropInfo::Event<TWinControl>("OnKeyPress", &TWinControl::OnKeyPress);
}

TPropInfo OnMouseDown()
{
    return TPropInfo::Event<TControl>("OnMouseDown", &TControl::OnMouseDown);
}

TPropInfo OnMouseMove()
{
    return TPropInfo::Event<TControl>("OnMouseMove", &TControl::OnMouseMove);
}

TPropInfo OnMouseUp()
{
    return TPropInfo::Event<TControl>("OnMouseUp", &TControl::OnMouseUp);
}
} // namespace ControlProps
