#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/Rect.h"
#include "platform/ui/UiTypes.h"

class TApplication;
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

// The window system under the forms model. Forms, timers and the application
// reach it through this interface only; one backend drives real windows, the
// headless one drives tests.
class Backend {
public:
    virtual ~Backend() = default;

    // Fire Timer every Interval milliseconds from now on, replacing any
    // earlier schedule; or no more.
    virtual void StartTimer(TTimer& timer) = 0;
    virtual void StopTimer(TTimer& timer) = 0;

    // A form's window appears or goes; FormChanged mirrors its caption,
    // bounds, border and style after a change.
    virtual void ShowForm(TForm& form) = 0;
    virtual void HideForm(TForm& form) = 0;
    virtual void FormChanged(TForm& form) = 0;

    // Dispatch events until the application terminates (Run) or the form's
    // ModalResult is set (RunModal); timers keep firing meanwhile.
    // ProcessMessages handles what is pending and returns.
    virtual void Run(TApplication& application) = 0;
    virtual void RunModal(TForm& form) = 0;
    virtual void ProcessMessages() = 0;

    // Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // The chosen file, or nothing when the user cancels.
    virtual std::optional<std::string> OpenFileDialog(const TOpenDialogOptions& options) = 0;

    // The primary screen's size in pixels.
    virtual TPoint ScreenSize() const = 0;
    // The cursor of every window of the program.
    virtual void SetCursor(TCursor cursor) = 0;
};
