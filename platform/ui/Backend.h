#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Rect.h"
#include "platform/ui/UiTypes.h"

class TApplication;
class TControl;
class TForm;
class TTimer;

// What a file-open dialog asks for.
struct TOpenDialogOptions {
    std::string Title;
    std::string Filter;     // "Bitmap Files (*.bmp)|*.bmp"
    std::string DefaultExt; // "bmp"
    std::string InitialDir;
    std::string FileName;
    bool FileMustExist = false;
    bool HideReadOnly = false;
};

// How a keyboard or pointer grab went; the values follow X11's answers.
enum class TGrabStatus : std::uint8_t { Success, AlreadyGrabbed, InvalidTime, NotViewable, Frozen, Failed };

struct TGrabResult {
    TGrabStatus Keyboard = TGrabStatus::Failed;
    TGrabStatus Pointer = TGrabStatus::Failed;
    bool Granted() const { return Keyboard == TGrabStatus::Success && Pointer == TGrabStatus::Success; }
};

// The window system under the forms model. Forms, controls, timers and the
// application reach it through this interface only; one backend drives real
// windows, the headless one drives tests.
class Backend {
public:
    virtual ~Backend() = default;

    // Fire Timer every Interval milliseconds from now on, replacing any
    // earlier schedule; or no more.
    virtual void StartTimer(TTimer& timer) = 0;
    virtual void StopTimer(TTimer& timer) = 0;

    // A form's window appears or goes; FormChanged mirrors its caption,
    // bounds, border, style and colour after a change.
    virtual void ShowForm(TForm& form) = 0;
    virtual void HideForm(TForm& form) = 0;
    virtual void FormChanged(TForm& form) = 0;
    // A windowed control (edit, button, radio button, group box, label) of a
    // shown or hidden form changed a property the user sees (text, caption,
    // enabled, colour, font, bounds, checked, focus); the backend mirrors it.
    // Also called when such a control is created and just before it goes.
    virtual void ControlChanged(TControl& control) = 0;
    virtual void ControlDestroyed(TControl& control) = 0;

    // Dispatch events until the application terminates (Run) or the form's
    // ModalResult is set (RunModal); timers keep firing meanwhile, and other
    // forms of the program get no input. ProcessMessages handles what is
    // pending and returns.
    virtual void Run(TApplication& application) = 0;
    virtual void RunModal(TForm& form) = 0;
    virtual void ProcessMessages() = 0;

    // Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // The chosen file, or nothing when the user cancels.
    virtual std::optional<std::string> OpenFileDialog(const TOpenDialogOptions& options) = 0;

    // The primary monitor's rectangle in screen coordinates; dialogs centre
    // on it.
    virtual TRect PrimaryMonitor() const = 0;
    // The whole screen (every monitor together), from (0, 0). When it or
    // its monitors change, the backend calls
    // Application->ScreenChanged().
    virtual TPoint ScreenSize() const = 0;
    // The cursor of every window of the program.
    virtual void SetCursor(TCursor cursor) = 0;

    // The application's own hidden top-level window, carrying its title,
    // created on first use and retitled later.
    virtual void SetApplicationTitle(const std::string& title) = 0;
    // Whether a top-level window of any program has this exact title.
    virtual bool FindWindowByTitle(const std::string& title) = 0;
    // Takes the keyboard and pointer grabs of the whole display, or releases
    // them; a refused grab takes nothing. Grabs once taken are held until
    // released: the backend takes them again after every modal loop and
    // dialog, whose toolkit may let them go, and checks them on a watchdog
    // tick.
    virtual TGrabResult GrabInput() = 0;
    // GrabInput, tried again about once a second while another client holds
    // a grab (an open menu, say), until Patience has passed; the last answer.
    virtual TGrabResult GrabInputWithin(std::chrono::milliseconds patience) = 0;
    virtual void ReleaseInput() = 0;
    // The keyboard map's keys that let a user or the server break every
    // grab: "XF86Ungrab", "XF86ClearGrab", "Terminate_Server" (the last only
    // bites where the server's DontZap is off, which no client can see).
    virtual std::vector<std::string> GrabBreakingKeys() = 0;
};
