#pragma once

#include <cstdint>

#include "platform/ui/UiTypes.h"

// Virtual-key codes as the forms' key events carry them.
namespace VirtualKey {
constexpr std::uint16_t Back = 8;
constexpr std::uint16_t Tab = 9;
constexpr std::uint16_t Return = 13;
constexpr std::uint16_t Shift = 16;
constexpr std::uint16_t Control = 17;
constexpr std::uint16_t Menu = 18;
constexpr std::uint16_t Pause = 19;
constexpr std::uint16_t Capital = 20;
constexpr std::uint16_t Escape = 27;
constexpr std::uint16_t Space = 32;
constexpr std::uint16_t Prior = 33;
constexpr std::uint16_t Next = 34;
constexpr std::uint16_t End = 35;
constexpr std::uint16_t Home = 36;
constexpr std::uint16_t Left = 37;
constexpr std::uint16_t Up = 38;
constexpr std::uint16_t Right = 39;
constexpr std::uint16_t Down = 40;
constexpr std::uint16_t Insert = 45;
constexpr std::uint16_t Delete = 46;
constexpr std::uint16_t Numpad0 = 0x60;
constexpr std::uint16_t F1 = 0x70;
} // namespace VirtualKey

// The virtual-key code of an FLTK key (Fl::event_key()), or 0 for a key that
// has none.
std::uint16_t VirtualKeyFromFltk(int key);
// Modifier keys and mouse buttons held, from Fl::event_state().
TShiftState ShiftStateFromFltk(int state);
