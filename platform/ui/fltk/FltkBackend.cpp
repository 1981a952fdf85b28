/*
 * Implements the backend on X11 through FLTK. It opens the display, then owns an X11Session for
 * the window manager and input services and an EventLoop whose present callback is PresentAll.
 * ShowForm makes one FormWindow per form, sets its border, size range, override, modality and
 * stay-on-top, registers it with the session and syncs its controls; HideForm unregisters it and
 * defers its deletion. Form and control changes go to the form's window, and each one schedules a
 * present. Message boxes and the file chooser present first, adopt the dialog's window while it is
 * up, then remove it and call Reassert.
 */
#include "platform/ui/fltk/FltkBackend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/fltk/FileChooser.h"
#include "platform/ui/fltk/FormWindow.h"
#include "platform/ui/fltk/Guarded.h"
#include "platform/ui/fltk/MessageBoxWindow.h"
#include "platform/ui/fltk/SurfacePresenter.h"
#include "platform/ui/fltk/X11Session.h"

// After the model's headers: Xlib's macros (KeyPress, Success) would take
// names they use.
#include <FL/Fl.H>
#include <FL/x.H>

namespace {
Display* OpenDisplay()
{
    // A null name opens the display that $DISPLAY names.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("cannot open the X display");
    // FLTK then works on this connection.
    fl_open_display(display);
    return display;
}

bool SharedMemoryWanted()
{
    const char* off = std::getenv("KOLVANE_NO_MITSHM");
    // Only exactly "1" turns MIT-SHM off; unset or any other value leaves it on.
    return !(off && std::strcmp(off, "1") == 0);
}

bool FixedSize(TFormBorderStyle style)
{
    return style == TFormBorderStyle::bsDialog || style == TFormBorderStyle::bsSingle ||
           style == TFormBorderStyle::bsToolWindow;
}
} // namespace

FltkBackend::FltkBackend() : loop_([this] { PresentAll(); }), sharedMemory_(SharedMemoryWanted())
{
    Display* display = OpenDisplay();
    // The surface goes to the window as it is, so the visual must fit it.
    if (!SurfacePresenter::VisualFits(fl_visual->visual, fl_visual->depth))
        throw std::runtime_error("the X display's visual is not 24-bit true colour");
    session_ = std::make_unique<X11Session>(display);
    // Screen changes reach the application only while the global Application exists.
    session_->OnScreenChange([] {
        if (Application)
            Application->ScreenChanged();
    });
}

FltkBackend::~FltkBackend()
{
    // Each window leaves the session before it is hidden.
    for (auto& window : windows_) {
        session_->RemoveWindow(window->Xid());
        window->hide();
    }
    windows_.clear();
    // Windows that HideForm handed to Fl::delete_widget are deleted here, before the session and
    // the display go.
    Fl::do_widget_deletion();
    session_.reset();
    fl_close_display();
}

FormWindow* FltkBackend::WindowFor(const TForm& form) const
{
    for (const auto& w : windows_)
        if (&w->Form() == &form)
            return w.get();
    return nullptr;
}

bool FltkBackend::UsesSharedMemory(const TForm& form) const
{
    const FormWindow* w = WindowFor(form);
    return w && w->UsesSharedMemory();
}

unsigned long FltkBackend::WindowOf(const TForm& form) const
{
    const FormWindow* w = WindowFor(form);
    // Also 0 while the window is not shown, since Xid gives 0 then.
    return w ? w->Xid() : 0;
}

void FltkBackend::StartTimer(TTimer& timer)
{
    loop_.StartTimer(timer);
}

void FltkBackend::StopTimer(TTimer& timer)
{
    loop_.StopTimer(timer);
}

bool FltkBackend::CoversScreen(const TRect& bounds) const
{
    const TPoint size = ScreenSize();
    TRect common;
    // Covers means the part of the bounds inside the area is the whole area. Example: a 1920x1080
    // screen is covered by (0, 0, 1920, 1080) but not by (10, 0, 1930, 1080).
    const auto covers = [&](const TRect& area) { return IntersectRect(common, bounds, area) && common == area; };
    // The whole screen or the primary monitor alone is enough.
    return covers(Rect(0, 0, size.X, size.Y)) || covers(PrimaryMonitor());
}

bool FltkBackend::AnyOnTop() const
{
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return w->KeptOnTop(); });
}

void FltkBackend::ShowForm(TForm& form)
{
    // Shown again only: border, size range and stacking are not set again here.
    if (FormWindow* shown = WindowFor(form)) {
        shown->show();
        return;
    }
    // The form has placed itself (centred where its Position says so).
    const TRect bounds = form.BoundsRect();
    auto window = std::make_unique<FormWindow>(form, bounds, loop_, sharedMemory_);
    // A modal form over a stay-on-top one (the prompt over the saver) must
    // not open beneath it.
    const bool onTop = form.FormStyle() == TFormStyle::fsStayOnTop || (form.Modal() && AnyOnTop());
    const TFormBorderStyle border = form.BorderStyle();
    if (border == TFormBorderStyle::bsNone)
        window->border(0);
    // Fixed-size and borderless windows get their size as both minimum and maximum, so they cannot
    // be resized; the others may take any size from 1 by 1.
    if (FixedSize(border) || border == TFormBorderStyle::bsNone)
        window->size_range(window->w(), window->h(), window->w(), window->h());
    else
        window->size_range(1, 1);
    // A stay-on-top form over the whole screen is the saver's: no window
    // manager may frame, move or stack it.
    if (border == TFormBorderStyle::bsNone && onTop && CoversScreen(bounds))
        window->set_override();
    if (form.Modal())
        window->set_modal();
    window->show();

    // Xid is 0 until the window is shown, so the session hears of it only now.
    const Window xid = window->Xid();
    session_->AddWindow(xid);
    if (onTop)
        session_->KeepOnTop(xid, true);
    window->SetKeptOnTop(onTop);
    session_->Activate(xid);
    // The native controls are made once the window is up.
    window->Controls().SyncAll(form);
    windows_.push_back(std::move(window));
    // Invalidated whole, so the first present puts the entire surface.
    form.Invalidate();
    loop_.SchedulePresent();
}

void FltkBackend::HideForm(TForm& form)
{
    const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return &w->Form() == &form; });
    if (it == windows_.end())
        return;
    session_->RemoveWindow((*it)->Xid());
    (*it)->hide();
    // This may run inside the window's own event handler: it goes once the
    // toolkit is done with it.
    Fl::delete_widget(it->release());
    // Release hands the window to FLTK first, so erasing the entry does not delete it.
    windows_.erase(it);
}

void FltkBackend::FormChanged(TForm& form)
{
    FormWindow* window = WindowFor(form);
    if (!window)
        return;
    window->ApplyCaption();
    window->ApplyBounds(form.BoundsRect());
    if (FixedSize(form.BorderStyle()) || form.BorderStyle() == TFormBorderStyle::bsNone)
        window->size_range(window->w(), window->h(), window->w(), window->h());
    // A modal form keeps the on-top state it already has; being modal alone never moves it on top
    // here, which only ShowForm decides from the other forms.
    const bool onTop = form.FormStyle() == TFormStyle::fsStayOnTop || (form.Modal() && window->KeptOnTop());
    if (onTop != window->KeptOnTop()) {
        session_->KeepOnTop(window->Xid(), onTop);
        window->SetKeptOnTop(onTop);
    }
    loop_.SchedulePresent();
}

void FltkBackend::ControlChanged(TControl& control)
{
    // A control with no form, or whose form is not shown, only schedules a present.
    if (TForm* form = control.ParentForm())
        if (FormWindow* window = WindowFor(*form)) {
            window->Controls().Sync(control);
            window->Controls().SyncFocus(*form);
        }
    loop_.SchedulePresent();
}

void FltkBackend::ControlDestroyed(TControl& control)
{
    // Its form may be going too; ask every window.
    for (const auto& w : windows_)
        w->Controls().Remove(control);
}

void FltkBackend::PresentAll()
{
    // A paint handler may hide a form; work on a copy of the list.
    presenting_.clear();
    for (const auto& w : windows_)
        presenting_.push_back(w.get());
    for (FormWindow* w : presenting_)
        if (std::any_of(windows_.begin(), windows_.end(), [&](const auto& p) { return p.get() == w; }))
            w->Present();
    // Finished only once every window has put its changes.
    for (const auto& w : windows_)
        w->FinishPresent();
    // Draws the damage Present set for the areas under native controls.
    Fl::flush();
}

void FltkBackend::Run(TApplication& application)
{
    loop_.Run(application);
}

void FltkBackend::RunModal(TForm& form)
{
    // ModalDone asks the form whether it may close once a result is set; a
    // refusal clears the result and the loop goes on.
    loop_.RunUntil([&] {
        bool done = false;
        Guarded([&] { done = form.ModalDone(); });
        // The loop also ends when the form is hidden or the application terminates.
        return done || !form.Visible() || (Application && Application->Terminated());
    });
    session_->Reassert();
}

void FltkBackend::ProcessMessages()
{
    loop_.ProcessMessages();
}

unsigned long FltkBackend::AdoptDialog(Fl_Window& window)
{
    // Called once the dialog's window is shown, so it has an X window.
    const Window xid = fl_xid(&window);
    session_->AddWindow(xid);
    // Over a stay-on-top form, the dialog must stay on top too.
    if (AnyOnTop())
        session_->KeepOnTop(xid, true);
    session_->Activate(xid);
    return xid;
}

int FltkBackend::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    loop_.PresentNow();
    // Stays None if the box never called back.
    Window xid = None;
    const int answer = RunMessageBox(text, caption, flags, PrimaryMonitor(),
                                     [&](Fl_Window& window) { xid = AdoptDialog(window); });
    session_->RemoveWindow(xid);
    // Waits for the server to handle the removal before the session reasserts itself.
    XSync(fl_display, False);
    session_->Reassert();
    return answer;
}

std::optional<std::string> FltkBackend::OpenFileDialog(const TOpenDialogOptions& options)
{
    loop_.PresentNow();
    Window xid = None;
    // The same default title as the chooser's, for the not-found box.
    const std::string caption = options.Title.empty() ? "Open" : options.Title;
    auto chosen = RunFileChooser(
        options,
        [&](const std::string& path) {
            // A nested MessageBox: it presents, adopts and removes its own window and reasserts
            // before the chooser opens again.
            MessageBox(path + "\nFile not found.\nPlease verify the correct file name was given.", caption,
                       MB_OK | MB_ICONWARNING);
        },
        [&](Fl_Window& window) {
            // The chooser opens again after each not-found box, so the previous window is removed
            // first and only the latest one stays registered.
            session_->RemoveWindow(xid);
            xid = AdoptDialog(window);
        });
    session_->RemoveWindow(xid);
    XSync(fl_display, False);
    session_->Reassert();
    return chosen;
}

TRect FltkBackend::PrimaryMonitor() const
{
    return session_->PrimaryMonitor();
}

TPoint FltkBackend::ScreenSize() const
{
    return session_->ScreenSize();
}

void FltkBackend::SetCursor(TCursor cursor)
{
    session_->SetCursor(cursor);
}

void FltkBackend::SetApplicationTitle(const std::string& title)
{
    session_->SetApplicationTitle(title);
}

bool FltkBackend::FindWindowByTitle(const std::string& title)
{
    return session_->FindWindowByTitle(title);
}

TGrabResult FltkBackend::GrabInput()
{
    // Grabbing and releasing the input are left to the session.
    return session_->GrabInput();
}

TGrabResult FltkBackend::GrabInputWithin(std::chrono::milliseconds patience)
{
    return session_->GrabInputWithin(patience);
}

void FltkBackend::ReleaseInput()
{
    session_->ReleaseInput();
}

std::vector<std::string> FltkBackend::GrabBreakingKeys()
{
    return session_->GrabBreakingKeys();
}
