/*
 * Turns FLTK key codes and event state into the virtual-key codes and shift-state bits that the
 * forms' key events carry. Key ranges are mapped with arithmetic first, then single named keys
 * through a switch, and any other key gives 0.
 */
#include "platform/ui/fltk/KeyCodes.h"

#include <FL/Enumerations.H>

std::uint16_t VirtualKeyFromFltk(int key)
{
    // A lower-case letter becomes its upper-case code, so 'q' (113) gives 'Q' (81); digits and
    // space already equal their virtual codes.
    if (key >= 'a' && key <= 'z')
        return static_cast<std::uint16_t>(key - 'a' + 'A');
    if ((key >= '0' && key <= '9') || key == ' ')
        return static_cast<std::uint16_t>(key);
    // An offset from FL_F: FL_F + 5 gives F1 + 4, which is 0x74.
    if (key >= FL_F + 1 && key <= FL_F + 24)
        return static_cast<std::uint16_t>(VirtualKey::F1 + (key - FL_F - 1));
    // FL_KP + '7' gives Numpad0 + 7, which is 0x67.
    if (key >= FL_KP + '0' && key <= FL_KP + '9')
        return static_cast<std::uint16_t>(VirtualKey::Numpad0 + (key - FL_KP - '0'));
    switch (key) {
    case FL_BackSpace: return VirtualKey::Back;
    case FL_Tab: return VirtualKey::Tab;
    // Both Enter keys give Return, so a form cannot tell them apart.
    case FL_Enter:
    case FL_KP_Enter: return VirtualKey::Return;
    case FL_Shift_L:
    case FL_Shift_R: return VirtualKey::Shift;
    case FL_Control_L:
    case FL_Control_R: return VirtualKey::Control;
    case FL_Alt_L:
    case FL_Alt_R: return VirtualKey::Menu;
    case FL_Pause: return VirtualKey::Pause;
    case FL_Caps_Lock: return VirtualKey::Capital;
    case FL_Escape: return VirtualKey::Escape;
    case FL_Page_Up: return VirtualKey::Prior;
    case FL_Page_Down: return VirtualKey::Next;
    case FL_End: return VirtualKey::End;
    case FL_Home: return VirtualKey::Home;
    case FL_Left: return VirtualKey::Left;
    case FL_Up: return VirtualKey::Up;
    case FL_Right: return VirtualKey::Right;
    case FL_Down: return VirtualKey::Down;
    case FL_Insert: return VirtualKey::Insert;
    case FL_Delete: return VirtualKey::Delete;
    // Keys without a code, letters with accents among them, give 0.
    default: return 0;
    }
}

// Each flag is tested on its own, so any mix is kept. FLTK's button 3 is the right button and
// button 2 the middle one.
TShiftState ShiftStateFromFltk(int state)
{
    TShiftState shift = 0;
    if (state & FL_SHIFT)
        shift |= ssShift;
    if (state & FL_ALT)
        shift |= ssAlt;
    if (state & FL_CTRL)
        shift |= ssCtrl;
    if (state & FL_BUTTON1)
        shift |= ssLeft;
    if (state & FL_BUTTON3)
        shift |= ssRight;
    if (state & FL_BUTTON2)
        shift |= ssMiddle;
    return shift;
}
