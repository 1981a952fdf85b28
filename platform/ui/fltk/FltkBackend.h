#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/fltk/EventLoop.h"

class Fl_Window;
class FormWindow;
class X11Session;

// The forms on X11 through FLTK: one window per shown form presenting its
// surface, the toolkit's loop with the model's timers, message boxes and the
// file chooser, and the session services. Uses the display $DISPLAY names.
// The toolkit has one display per process and keeps state of it beyond a
// close, so a process makes one backend.
class FltkBackend : public Backend {
public:
    // Throws std::runtime_error when the display cannot be opened, or when
    // its default visual cannot show a 32-bit surface as it is.
    FltkBackend();
    ~FltkBackend() override;
    FltkBackend(const FltkBackend&) = delete;
    FltkBackend& operator=(const FltkBackend&) = delete;

    // Off: forms shown from now on present through XPutImage even where
    // MIT-SHM works; $KOLVANE_NO_MITSHM=1 starts the backend so.
    void SetSharedMemoryAllowed(bool allowed) { sharedMemory_ = allowed; }
    // Whether the form's window has presented through MIT-SHM.
    bool UsesSharedMemory(const TForm& form) const;
    // The X window of a shown form; 0 when it is not shown.
    unsigned long WindowOf(const TForm& form) const;

    void StartTimer(TTimer& timer) override;
    void StopTimer(TTimer& timer) override;
    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void FormChanged(TForm& form) override;
    void ControlChanged(TControl& control) override;
    void ControlDestroyed(TControl& control) override;
    void Run(TApplication& application) override;
    void RunModal(TForm& form) override;
    void ProcessMessages() override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    std::optional<std::string> OpenFileDialog(const TOpenDialogOptions& options) override;
    TRect PrimaryMonitor() const override;
    TPoint ScreenSize() const override;
    void SetCursor(TCursor cursor) override;
    void SetApplicationTitle(const std::string& title) override;
    bool FindWindowByTitle(const std::string& title) override;
    TGrabResult GrabInput() override;
    TGrabResult GrabInputWithin(std::chrono::milliseconds patience) override;
    void ReleaseInput() override;
    std::vector<std::string> GrabBreakingKeys() override;

private:
    void PresentAll();
    FormWindow* WindowFor(const TForm& form) const;
    bool CoversScreen(const TRect& bounds) const;
    bool AnyOnTop() const;
    // A dialog's window is up: it gets the cursor, the keyboard and, above
    // a stay-on-top form, a place on top.
    unsigned long AdoptDialog(Fl_Window& window);

    std::unique_ptr<X11Session> session_;
    EventLoop loop_;
    std::vector<std::unique_ptr<FormWindow>> windows_; // in the order shown
    std::vector<FormWindow*> presenting_;
    bool sharedMemory_ = true;
};
