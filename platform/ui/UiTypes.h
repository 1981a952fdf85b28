#pragma once

#include <cstdint>
#include <exception>

#include "platform/classes/Event.h"

class TObject;

enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during an input event, as bits.
using TShiftState = std::uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;

// What ShowModal returns; 0 keeps a modal form open.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// How a control lines its text up.
enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// Virtual key codes of the keys the forms model acts on; letters and digits
// are their upper-case characters.
constexpr std::uint16_t VK_BACK = 0x08;
constexpr std::uint16_t VK_TAB = 0x09;
constexpr std::uint16_t VK_RETURN = 0x0D;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_LEFT = 0x25;
constexpr std::uint16_t VK_UP = 0x26;
constexpr std::uint16_t VK_RIGHT = 0x27;
constexpr std::uint16_t VK_DOWN = 0x28;
constexpr std::uint16_t VK_DELETE = 0x2E;

enum class TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };

// The application-wide mouse cursor.
enum class TCursor : std::int16_t { crDefault = 0, crNone = -1, crArrow = -2, crHourGlass = -11 };

using TKeyEvent = TEvent<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = TEvent<void(TObject* sender, char& key)>;
using TMouseEvent = TEvent<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = TEvent<void(TObject* sender, TShiftState shift, int x, int y)>;
using TCloseQueryEvent = TEvent<void(TObject* sender, bool& canClose)>;
using TCloseEvent = TEvent<void(TObject* sender, TCloseAction& action)>;
using TExceptionEvent = TEvent<void(TObject* sender, const std::exception& error)>;

// Message-box kinds and answers.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
