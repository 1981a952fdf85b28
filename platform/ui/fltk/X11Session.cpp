/*
 * Holds this client's X11 session: its own windows and their cursor, a title published on an
 * unmapped window and looked up among other clients' windows, the keyboard and pointer grabs, and
 * windows kept above the rest. Two feeds keep grabs and stacking in place: OnXEvent watches maps,
 * restacks and circulations on the root, and a one-second watchdog runs Reassert. RandR screen
 * changes go to screenChanged_. The destructor removes both feeds before freeing the application
 * window and the cursor.
 */
#include "platform/ui/fltk/X11Session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include <FL/Fl.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/ui/fltk/X11ErrorTrap.h"

namespace {
// The enumeration follows X11's numbers; Xlib's names for them are macros
// that would hide its own.
TGrabStatus GrabStatusOf(int status)
{
    // GrabSuccess to GrabFrozen are 0 to 4; any other value becomes Failed.
    return status >= GrabSuccess && status <= GrabFrozen ? static_cast<TGrabStatus>(status) : TGrabStatus::Failed;
}

// EWMH's _NET_WM_STATE actions: 1 adds the state, 0 removes it.
constexpr long EwmhAdd = 1;
constexpr long EwmhRemove = 0;
// How often the stacking and the grabs are checked without an event.
constexpr double WatchdogSeconds = 1.0;
constexpr auto GrabRetry = std::chrono::seconds(1);

// Xlib's macros hide the enumeration's own names here; go by X's numbers.
const char* GrabStatusName(TGrabStatus status)
{
    switch (static_cast<int>(status)) {
    case GrabSuccess: return "granted";
    case AlreadyGrabbed: return "another client holds a grab";
    case GrabInvalidTime: return "invalid time";
    case GrabNotViewable: return "the window is not viewable";
    case GrabFrozen: return "the device is frozen by another grab";
    default: return "refused";
    }
}

// Another client's grab, or a device it froze: time may end either.
bool WorthWaiting(TGrabStatus status)
{
    // An invalid time or an unviewable window does not change by waiting.
    return static_cast<int>(status) == AlreadyGrabbed || static_cast<int>(status) == GrabFrozen;
}

bool Granted(TGrabStatus status)
{
    return static_cast<int>(status) == GrabSuccess;
}
} // namespace

X11Session::X11Session(Display* display)
    : display_(display), root_(DefaultRootWindow(display)),
      netWmName_(XInternAtom(display, "_NET_WM_NAME", False)),
      utf8String_(XInternAtom(display, "UTF8_STRING", False)),
      netWmState_(XInternAtom(display, "_NET_WM_STATE", False)),
      netWmStateAbove_(XInternAtom(display, "_NET_WM_STATE_ABOVE", False))
{
    // Maps and restacks of every top-level window, to stay above them. The
    // toolkit has its own interest in the root window; keep it.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, root_, &attributes);
    // XSelectInput replaces this client's mask on the root; your_event_mask is that mask, so
    // OR'ing keeps the toolkit's selection.
    XSelectInput(display_, root_, attributes.your_event_mask | SubstructureNotifyMask);
    int errorBase = 0;
    // A randrEventBase_ of -1 tells OnXEvent there are no RandR events to look for.
    if (XRRQueryExtension(display_, &randrEventBase_, &errorBase))
        XRRSelectInput(display_, root_, RRScreenChangeNotifyMask);
    else
        randrEventBase_ = -1;
    Fl::add_system_handler(&X11Session::OnXEvent, this);
    // The timeout fires once; OnWatchdog schedules each next one.
    Fl::add_timeout(WatchdogSeconds, &X11Session::OnWatchdog, this);
    // The toolkit's own handler stays as mild, but say so here: an X error
    // (a window that went, a request refused) is reported and never ends
    // the program, least of all while it holds the lock.
    XSetErrorHandler(&X11Session::OnXError);
}

int X11Session::OnXError(Display* display, XErrorEvent* error)
{
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    // Returning, rather than exiting as Xlib's default handler does, lets the program go on after
    // any error.
    std::fprintf(stderr, "kolvane: X error: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code,
                 error->minor_code, error->resourceid);
    return 0;
}

X11Session::~X11Session()
{
    // Both callbacks are removed first so neither reaches a destroyed session.
    Fl::remove_timeout(&X11Session::OnWatchdog, this);
    Fl::remove_system_handler(&X11Session::OnXEvent);
    if (applicationWindow_ != None)
        XDestroyWindow(display_, applicationWindow_);
    if (invisible_ != None)
        XFreeCursor(display_, invisible_);
    XFlush(display_);
}

TRect X11Session::PrimaryMonitor() const
{
    const TPoint size = ScreenSize();
    TRect result = Rect(0, 0, size.X, size.Y);
    int event = 0, error = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5; older servers get the whole screen.
    if (!XRRQueryExtension(display_, &event, &error) || !XRRQueryVersion(display_, &major, &minor) ||
        (major == 1 && minor < 5))
        return result;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, root_, True, &count);
    if (!monitors)
        return result;
    if (count > 0) {
        // The first active monitor is used when none is marked primary.
        const XRRMonitorInfo* chosen = &monitors[0];
        for (int i = 0; i < count; ++i)
            if (monitors[i].primary)
                chosen = &monitors[i];
        result = Bounds(chosen->x, chosen->y, chosen->width, chosen->height);
    }
    XRRFreeMonitors(monitors);
    return result;
}

TPoint X11Session::ScreenSize() const
{
    // Asked of the server, so a size changed through RandR counts at once.
    Window root = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display_, root_, &root, &x, &y, &width, &height, &border, &depth);
    return Point(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
}

void X11Session::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    // The invisible cursor is made once, on the first crNone, and kept until the destructor; its
    // mask bitmap is all zero, so no pixel shows.
    if (cursor_ == TCursor::crNone && invisible_ == None) {
        static const char blank[1] = {0};
        const Pixmap pixmap = XCreateBitmapFromData(display_, root_, blank, 1, 1);
        XColor black{};
        invisible_ = XCreatePixmapCursor(display_, pixmap, pixmap, &black, &black, 0, 0);
        XFreePixmap(display_, pixmap);
    }
    // The application window is not in windows_, so its cursor is left alone.
    for (const Window w : windows_)
        ApplyCursor(w);
    XFlush(display_);
}

void X11Session::ApplyCursor(Window window) const
{
    if (cursor_ == TCursor::crNone)
        XDefineCursor(display_, window, invisible_);
    else
        XUndefineCursor(display_, window);
}

void X11Session::AddWindow(Window window)
{
    // No duplicates, and Owns also covers the application window; the cursor is applied either
    // way.
    if (!Owns(window))
        windows_.push_back(window);
    ApplyCursor(window);
}

void X11Session::RemoveWindow(Window window)
{
    // Dropped from onTop_ too, so stacking checks and raises skip a window that is gone.
    std::erase(windows_, window);
    std::erase(onTop_, window);
}

bool X11Session::Owns(Window window) const
{
    return window == applicationWindow_ || std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void X11Session::SetApplicationTitle(const std::string& title)
{
    if (applicationWindow_ == None) {
        // Never mapped: it only carries the title for others to find.
        applicationWindow_ = XCreateSimpleWindow(display_, root_, -1, -1, 1, 1, 0, 0, 0);
    }
    XStoreName(display_, applicationWindow_, title.c_str());
    // Both the legacy name and the UTF-8 _NET_WM_NAME are set, the two properties TitleOf reads
    // back.
    XChangeProperty(display_, applicationWindow_, netWmName_, utf8String_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // Others find the new title once this returns.
    XSync(display_, False);
}

std::string X11Session::TitleOf(Window window) const
{
    std::string title;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // At most 1024 32-bit units, 4096 bytes, of the property are read; a longer title comes back
    // cut.
    if (XGetWindowProperty(display_, window, netWmName_, 0, 1024, False, utf8String_, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        if (type == utf8String_ && format == 8)
            title.assign(reinterpret_cast<const char*>(data), items);
        XFree(data);
        // Only a missing or differently typed _NET_WM_NAME falls back to the legacy name.
        if (type == utf8String_)
            return title;
    }
    char* name = nullptr;
    if (XFetchName(display_, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

bool X11Session::FindWindowByTitle(const std::string& title) const
{
    // Windows may go while they are read; such errors only mean "not this one".
    X11ErrorTrap trap(display_);
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // The root's children are top-level windows or window managers' frames; a child with a title
    // is compared itself, one without has its own children compared, one level deep.
    if (!XQueryTree(display_, root_, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        const std::string name = TitleOf(children[i]);
        if (!name.empty()) {
            found = name == title;
            continue;
        }
        Window* inner = nullptr;
        unsigned innerCount = 0;
        if (XQueryTree(display_, children[i], &root, &parent, &inner, &innerCount) && inner) {
            for (unsigned j = 0; j < innerCount && !found; ++j)
                found = TitleOf(inner[j]) == title;
            XFree(inner);
        }
    }
    if (children)
        XFree(children);
    return found;
}

TGrabResult X11Session::GrabInput()
{
    TGrabResult result;
    // Asynchronous modes keep events flowing; the pointer is only tried once the keyboard is
    // granted.
    const int keyboard = XGrabKeyboard(display_, root_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    result.Keyboard = GrabStatusOf(keyboard);
    if (keyboard != GrabSuccess)
        return result;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    const int pointer = XGrabPointer(display_, root_, True, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    result.Pointer = GrabStatusOf(pointer);
    // The keyboard grab is dropped and synced so no other client ever sees half a grab.
    if (pointer != GrabSuccess) {
        // Both or neither.
        XUngrabKeyboard(display_, CurrentTime);
        XSync(display_, False);
    }
    // The reported flag is reset so a later loss is reported once.
    if (result.Granted()) {
        grabWanted_ = true;
        grabLostReported_ = false;
    }
    return result;
}

TGrabResult X11Session::GrabInputWithin(std::chrono::milliseconds patience)
{
    // Example: with a patience of 3 s, tries run at about 0, 1 and 2 s; after the third, one more
    // second would pass the deadline, so its result is returned. A patience of zero gives one try.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const TGrabResult result = GrabInput();
        if (result.Granted() || !(WorthWaiting(result.Keyboard) || WorthWaiting(result.Pointer)) ||
            std::chrono::steady_clock::now() + GrabRetry > giveUp)
            return result;
        // Nothing is shown yet and nothing else may run: a plain wait.
        std::this_thread::sleep_for(GrabRetry);
    }
}

void X11Session::ReleaseInput()
{
    grabWanted_ = false;
    // Cleared first so the watchdog does not take the grabs again.
    XUngrabPointer(display_, CurrentTime);
    XUngrabKeyboard(display_, CurrentTime);
    // Released once this returns, for every other client.
    XSync(display_, False);
}

void X11Session::Activate(Window window)
{
    // A window that is gone or not viewable makes the request fail; the trap keeps that error from
    // being reported.
    X11ErrorTrap trap(display_);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
}

void X11Session::KeepOnTop(Window window, bool on)
{
    // One entry per window, moved to the end, so RaiseKeptWindows raises it last, above the other
    // kept windows.
    std::erase(onTop_, window);
    if (on)
        onTop_.push_back(window);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = netWmState_;
    message.xclient.format = 32;
    message.xclient.data.l[0] = on ? EwmhAdd : EwmhRemove;
    message.xclient.data.l[1] = static_cast<long>(netWmStateAbove_);
    message.xclient.data.l[3] = 1; // a normal application asks
    // Sent to the root with these masks so a window manager receives it; l[2] stays 0, no second
    // property.
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    // Raised at once as well, whether or not a window manager acts on the message.
    RaiseKeptWindows();
}

void X11Session::Reassert()
{
    if (grabWanted_) {
        const TGrabResult again = GrabInput();
        if (!again.Granted()) {
            // Still wanted: the next tick tries again.
            grabWanted_ = true;
            if (!grabLostReported_) {
                // The failing device: the keyboard's status unless the keyboard was granted.
                const TGrabStatus why = Granted(again.Keyboard) ? again.Pointer : again.Keyboard;
                std::fprintf(stderr, "kolvane: cannot take the input grabs again: %s\n", GrabStatusName(why));
                grabLostReported_ = true;
            }
        }
    }
    // Restacks can happen without an event reaching OnXEvent; this tick checks the order directly.
    if (!onTop_.empty() && StrangerAboveKept())
        RaiseKeptWindows();
}

void X11Session::OnWatchdog(void* self)
{
    static_cast<X11Session*>(self)->Reassert();
    Fl::repeat_timeout(WatchdogSeconds, &X11Session::OnWatchdog, self);
}

bool X11Session::OwnsOrFrames(Window window) const
{
    if (Owns(window))
        return true;
    // A window manager's frame around one of ours.
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    bool frames = false;
    // Only the direct children of the window are checked.
    if (XQueryTree(display_, window, &root, &parent, &children, &count) && children) {
        for (unsigned i = 0; i < count && !frames; ++i)
            frames = Owns(children[i]);
        XFree(children);
    }
    return frames;
}

bool X11Session::StrangerAboveKept() const
{
    X11ErrorTrap trap(display_);
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // XQueryTree lists the root's children in stacking order, bottom first.
    if (!XQueryTree(display_, root_, &root, &parent, &children, &count) || !children)
        return false;
    // Bottom to top: once the lowest kept window is passed, any viewable
    // window of another client stands above it.
    bool passedKept = false, stranger = false;
    for (unsigned i = 0; i < count && !stranger; ++i) {
        const Window w = children[i];
        if (std::find(onTop_.begin(), onTop_.end(), w) != onTop_.end()) {
            passedKept = true;
            continue;
        }
        // Windows below the lowest kept one, and this client's windows or their frames, never
        // count.
        if (!passedKept || OwnsOrFrames(w))
            continue;
        XWindowAttributes attributes{};
        // Only a viewable window can cover a kept one.
        stranger = XGetWindowAttributes(display_, w, &attributes) && attributes.map_state == IsViewable;
    }
    XFree(children);
    return stranger;
}

void X11Session::RaiseKeptWindows()
{
    for (const Window w : onTop_)
        XRaiseWindow(display_, w);
    XFlush(display_);
}

int X11Session::OnXEvent(void* event, void* self)
{
    auto* session = static_cast<X11Session*>(self);
    auto* e = static_cast<XEvent*>(event);
    // Screen changes are handled even with no kept windows; XRRUpdateConfiguration updates Xlib's
    // idea of the screen size.
    if (session->randrEventBase_ >= 0 && e->type == session->randrEventBase_ + RRScreenChangeNotify) {
        XRRUpdateConfiguration(e);
        if (session->screenChanged_)
            session->screenChanged_();
        // Returning 0 leaves each event to the toolkit as well.
        return 0;
    }
    // For these notifications xany.window lines up with the event field, so only those reported on
    // the root pass.
    if (session->onTop_.empty() || e->xany.window != session->root_)
        return 0;
    Window subject = None;
    switch (e->type) {
    case MapNotify: subject = e->xmap.window; break;
    case ConfigureNotify: subject = e->xconfigure.window; break;
    case CirculateNotify: subject = e->xcirculate.window; break;
    default: return 0;
    }
    // Our own raises come back as events too; only a stranger's count.
    if (subject != session->root_ && !session->Owns(subject))
        session->RaiseKeptWindows();
    return 0;
}

std::vector<std::string> X11Session::GrabBreakingKeys() const
{
    std::vector<std::string> found;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // Version is passed in as the client's and comes back as the server's.
    if (!XkbQueryExtension(display_, &opcode, &event, &error, &major, &minor))
        return found;
    // Only key symbols and key actions are fetched.
    XkbDescPtr xkb = XkbGetMap(display_, XkbKeySymsMask | XkbKeyActionsMask, XkbUseCoreKbd);
    if (!xkb)
        return found;
    // The actions the server runs for a key, whatever its symbol says: the
    // server's own private ones that break grabs, and the one that ends it.
    bool ungrab = false, clearGrab = false, terminate = false;
    for (int key = xkb->min_key_code; key <= xkb->max_key_code; ++key) {
        if (!XkbKeyHasActions(xkb, key))
            continue;
        const XkbAction* actions = XkbKeyActionsPtr(xkb, key);
        for (int i = 0; i < XkbKeyNumActions(xkb, key); ++i) {
            const XkbAnyAction& action = actions[i].any;
            if (action.type == XkbSA_Terminate)
                terminate = true;
            else if (action.type == XkbSA_XFree86Private) {
                // Private actions carry their name in the data bytes; the first six are compared.
                ungrab = ungrab || std::memcmp(action.data, "Ungrab", 6) == 0;
                clearGrab = clearGrab || std::memcmp(action.data, "ClsGrb", 6) == 0;
            }
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    // Names come out in a fixed order, each at most once, however many keys carry the action.
    if (ungrab)
        found.emplace_back("XF86Ungrab");
    if (clearGrab)
        found.emplace_back("XF86ClearGrab");
    if (terminate)
        found.emplace_back("Terminate_Server");
    return found;
}
