#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Before Xlib, whose macros (Success, AlreadyGrabbed) would take the
// grab statuses' names.
#include "platform/graphics/Rect.h"
#include "platform/ui/Backend.h"
#include "platform/ui/UiTypes.h"

#include <X11/Xlib.h>

// The program's place in the X session, beyond its windows' contents: the
// monitors and the screen's size, the application-wide cursor, the hidden
// title window and the title search, the keyboard and pointer grabs, and the
// windows kept above all others.
class X11Session {
public:
    explicit X11Session(Display* display);
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // The primary monitor (RandR), else the first one, else the screen.
    TRect PrimaryMonitor() const;
    // The root window's size: every monitor together.
    TPoint ScreenSize() const;

    // Every window of the program gets the cursor: the ones present and the
    // ones added later.
    void SetCursor(TCursor cursor);
    void AddWindow(Window window);
    void RemoveWindow(Window window);

    void SetApplicationTitle(const std::string& title);
    // A child of the root window titled exactly so, mapped or not; where a
    // window manager has framed the top-level windows, the frames' children
    // are searched too.
    bool FindWindowByTitle(const std::string& title) const;

    // Takes both grabs on the root window, or neither. Once taken, they are
    // held until ReleaseInput: Reassert takes them again wherever the
    // toolkit (or anything else) let them go.
    TGrabResult GrabInput();
    // GrabInput, tried again about once a second while the answer is one
    // that time can change (another client's grab, a frozen device), until
    // Patience has passed.
    TGrabResult GrabInputWithin(std::chrono::milliseconds patience);
    void ReleaseInput();
    bool InputWanted() const { return grabWanted_; }

    // Takes the grabs again where they are wanted, and raises the kept
    // windows where another client's window stands above one of them. Runs
    // after every modal loop and dialog, and on a watchdog tick, in case an
    // event was missed. A grab that cannot be taken again is reported once
    // on stderr and tried on every tick after.
    void Reassert();

    // The keys of the keyboard map whose actions break grabs: see
    // Backend::GrabBreakingKeys.
    std::vector<std::string> GrabBreakingKeys() const;

    // Runs after the server has changed the screen's size or its monitors.
    void OnScreenChange(std::function<void()> handler) { screenChanged_ = std::move(handler); }

    // Gives a window of the program the keyboard focus, where it is viewable.
    void Activate(Window window);
    // Keeps a window above the others: through the window manager where
    // there is one, and by raising it again whenever another top-level
    // window maps or restacks. Later windows stay above earlier ones.
    void KeepOnTop(Window window, bool on);

private:
    static int OnXEvent(void* event, void* self);
    static int OnXError(Display* display, XErrorEvent* error);
    static void OnWatchdog(void* self);
    void RaiseKeptWindows();
    bool StrangerAboveKept() const;
    bool OwnsOrFrames(Window window) const;
    bool Owns(Window window) const;
    std::string TitleOf(Window window) const;
    void ApplyCursor(Window window) const;

    Display* display_;
    Window root_;
    Atom netWmName_;
    Atom utf8String_;
    Atom netWmState_;
    Atom netWmStateAbove_;
    Cursor invisible_ = None;
    TCursor cursor_ = TCursor::crDefault;
    Window applicationWindow_ = None;
    int randrEventBase_ = -1;
    std::function<void()> screenChanged_;
    bool grabWanted_ = false;
    bool grabLostReported_ = false;
    std::vector<Window> windows_;
    std::vector<Window> onTop_;
};
