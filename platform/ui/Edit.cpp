/*
 * Implements the single-line edit: its published table, default size and window colour, and typing
 * handled in the model itself. KeyPress appends printable characters within MaxLength, and KeyDown
 * removes the last byte on Backspace. Each edit builds a new string, sets it as the text and then
 * wipes the temporary copy. Every text change fires OnChange.
 */
#include "platform/ui/Edit.h"

#include "platform/classes/PropertyList.h"
#include "platform/classes/TextUtil.h"
#include "platform/ui/ControlProps.h"

const TPropertyList& TEdit::PublishedList()
{
    namespace P = ControlProps;
    static const TPropertyList list(TComponent::PublishedList(), {
        P::Left(), P::Top(), P::Width(), P::Height(), P::Align(), P::Color(clWindow), P::Enabled(), P::Font(),
        TPropInfo::Integer<TEdit>("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).WithDefault(0),
        P::ParentFont(),
        TPropInfo::String<TEdit>("PasswordChar", &TEdit::PasswordCharText, &TEdit::SetPasswordCharText),
        TPropInfo::Boolean<TEdit>("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).WithDefault(0),
        P::TabOrder(), P::TabStop(true),
        TPropInfo::String<TEdit>("Text", &TEdit::Text, &TEdit::SetText),
        P::Visible(),
        TPropInfo::Event<TEdit>("OnChange", &TEdit::OnChange),
        P::OnClick(), P::OnKeyDown(), P::OnKeyPress(), P::OnMouseDown(), P::OnMouseMove(), P::OnMouseUp(),
    });
    return list;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner)
{
    // The base class starts with clBtnFace; this matches the clWindow default that Color declares
    // in the table above.
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

void TEdit::SetPasswordChar(char c)
{
    if (c == passwordChar_)
        return;
    passwordChar_ = c;
    Changed();
}

void TEdit::SetReadOnly(bool v)
{
    if (v == readOnly_)
        return;
    readOnly_ = v;
    Changed();
}

void TEdit::SetMaxLength(int v)
{
    // Negative lengths become 0, which KeyPress treats as no limit.
    v = std::max(v, 0);
    if (v == maxLength_)
        return;
    maxLength_ = v;
    Changed();
}

void TEdit::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    // pop_back removes one byte, not one character of a multi-byte encoding. The key is zeroed
    // only when a byte was removed; on empty or read-only text it passes on.
    if (key == VK_BACK && !readOnly_ && !Text().empty()) {
        std::string text = Text();
        text.pop_back();
        SetText(text);
        // Wiping the temporary copy after SetText keeps its bytes from staying in freed memory.
        WipeString(text);
        key = 0;
    }
}

void TEdit::KeyPress(char& key)
{
    TWinControl::KeyPress(key);
    // Control characters (Enter, Tab, Esc, Backspace) are not text.
    if (static_cast<unsigned char>(key) < 32 || key == 127 || readOnly_)
        return;
    // With MaxLength 3 and the text "abc", the key press is dropped.
    if (maxLength_ > 0 && static_cast<int>(Text().size()) >= maxLength_)
        return;
    std::string text;
    // Reserving first sizes the buffer once, so the append does not reallocate and leave an
    // unwiped copy of the text behind.
    text.reserve(Text().size() + 1);
    text = Text();
    text += key;
    SetText(text);
    WipeString(text);
}

void TEdit::TextChanged()
{
    // OnChange fires for every caption change, including ones made in code, not only for typing.
    TWinControl::TextChanged();
    if (OnChange)
        OnChange(this);
}
