/*
 * Implements XClient on raw Xlib, with a connection of its own opened by the constructor and
 * closed by the destructor. Each method turns the opaque display_ back into a Display through D.
 * Most methods that change the server end with XSync, so the change has been processed before the
 * test looks through the backend's connection. SetScreenSize keeps the CRTCs it turned off in
 * offCrtcs_ across calls, so a later call that makes room again turns them back on.
 */
#include "tests/platform/ui/fltk/XClient.h"

#include <algorithm>
#include <stdexcept>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

namespace {
// display_ is held as void* so the header needs no Xlib include; this restores the type.
Display* D(void* d)
{
    return static_cast<Display*>(d);
}

// Takes a ZPixmap image of area in w's coordinates and walks it row by row, so pixel (x, y) lands
// at index y * width + x.
std::vector<std::uint32_t> Read(Display* d, Window w, const TRect& area)
{
    XImage* image = XGetImage(d, w, area.Left, area.Top, static_cast<unsigned>(area.Width()),
                              static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap);
    // A null image becomes an exception instead of an empty result that a comparison could mistake
    // for real pixels.
    if (!image)
        throw std::runtime_error("XGetImage failed");
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(area.Width() * area.Height()));
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}
} // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str()))
{
    // Throwing here means the destructor never closes a null connection.
    if (!display_)
        throw std::runtime_error("cannot open " + display);
}

XClient::~XClient()
{
    XCloseDisplay(D(display_));
}

std::vector<std::uint32_t> XClient::ReadWindow(unsigned long window, const TRect& area)
{
    return Read(D(display_), window, area);
}

std::vector<std::uint32_t> XClient::ReadScreen(const TRect& area)
{
    return Read(D(display_), DefaultRootWindow(D(display_)), area);
}

bool XClient::Viewable(unsigned long window)
{
    XWindowAttributes a{};
    // IsViewable also needs every ancestor mapped; a zero status from XGetWindowAttributes yields
    // false.
    return XGetWindowAttributes(D(display_), window, &a) && a.map_state == IsViewable;
}

bool XClient::Mapped(unsigned long window)
{
    XWindowAttributes a{};
    // Unlike Viewable, this is also true for IsUnviewable, a mapped window under an unmapped
    // ancestor.
    return XGetWindowAttributes(D(display_), window, &a) && a.map_state != IsUnmapped;
}

bool XClient::OverrideRedirect(unsigned long window)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(D(display_), window, &a) && a.override_redirect;
}

TRect XClient::Geometry(unsigned long window)
{
    XWindowAttributes a{};
    XGetWindowAttributes(D(display_), window, &a);
    int x = 0, y = 0;
    Window child = 0;
    // Translates the window's own origin into root coordinates, so the position is absolute even
    // when the window has been reparented; the size comes from the attributes.
    XTranslateCoordinates(D(display_), window, DefaultRootWindow(D(display_)), 0, 0, &x, &y, &child);
    return Bounds(x, y, a.width, a.height);
}

TRect XClient::SizeHints(unsigned long window)
{
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(D(display_), window, &hints, &supplied))
        return {};
    TRect r{};
    // Only fields the hints flag as set are copied; for example, a minimum of 100x50 with no
    // maximum gives Left 100, Top 50, Right 0, Bottom 0.
    if (hints.flags & PMinSize) {
        r.Left = hints.min_width;
        r.Top = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
        r.Right = hints.max_width;
        r.Bottom = hints.max_height;
    }
    return r;
}

std::string XClient::WmName(unsigned long window)
{
    char* name = nullptr;
    std::string result;
    if (XFetchName(D(display_), window, &name) && name) {
        result = name;
        XFree(name);
    }
    return result;
}

std::string XClient::NetWmName(unsigned long window)
{
    Display* d = D(display_);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string result;
    // Asks for at most 1024 32-bit units (4096 bytes) of type UTF8_STRING; with 8-bit format,
    // items is a byte count, so the string is copied without needing a terminator.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        result.assign(reinterpret_cast<const char*>(data), items);
        XFree(data);
    }
    return result;
}

unsigned long XClient::FindTitled(const std::string& title)
{
    Display* d = D(display_);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    // If the tree query fails, the result is 0, the same as when nothing matches.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count; ++i)
        if (WmName(children[i]) == title || NetWmName(children[i]) == title) {
            // The first match is kept unless a later one is viewable, so the result is the last
            // viewable match, or else the first match.
            if (!found || Viewable(children[i]))
                found = children[i];
        }
    if (children)
        XFree(children);
    return found;
}

void XClient::Key(const std::string& keysym, bool shift, bool alt)
{
    Display* d = D(display_);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    // A keysym missing from the current keyboard map has no code to press, so it throws instead of
    // sending nothing.
    if (code == 0)
        throw std::runtime_error("no key for " + keysym);
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
    const KeyCode altCode = XKeysymToKeycode(d, XK_Alt_L);
    // Modifiers are pressed before the key and released after it in reverse order, so the key
    // event carries them.
    if (shift)
        XTestFakeKeyEvent(d, shiftCode, True, 0);
    if (alt)
        XTestFakeKeyEvent(d, altCode, True, 0);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    if (alt)
        XTestFakeKeyEvent(d, altCode, False, 0);
    if (shift)
        XTestFakeKeyEvent(d, shiftCode, False, 0);
    XSync(d, False);
}

void XClient::MoveTo(int x, int y)
{
    // Screen -1 tells XTest to use the current screen.
    XTestFakeMotionEvent(D(display_), -1, x, y, 0);
    XSync(D(display_), False);
}

void XClient::Button(int button, bool down)
{
    XTestFakeButtonEvent(D(display_), static_cast<unsigned>(button), down ? True : False, 0);
    XSync(D(display_), False);
}

unsigned long XClient::CreateWindow(const TRect& bounds, const std::string& wmName, const std::string& netWmName,
                                    bool map, std::uint32_t background)
{
    Display* d = D(display_);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), bounds.Left, bounds.Top,
                                         static_cast<unsigned>(bounds.Width()), static_cast<unsigned>(bounds.Height()),
                                         0, 0, background);
    // An empty name leaves that property unset, so a window with both names empty has no title at
    // all.
    if (!wmName.empty())
        XStoreName(d, w, wmName.c_str());
    if (!netWmName.empty())
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(netWmName.data()),
                        static_cast<int>(netWmName.size()));
    if (map)
        XMapRaised(d, w);
    XSync(d, False);
    return w;
}

unsigned long XClient::CreateKeyListener(const TRect& bounds)
{
    Display* d = D(display_);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), bounds.Left, bounds.Top,
                                         static_cast<unsigned>(bounds.Width()), static_cast<unsigned>(bounds.Height()),
                                         0, 0, 0xFFFFFF);
    XSelectInput(d, w, KeyPressMask | ExposureMask);
    XMapRaised(d, w);
    XSync(d, False);
    // Polls through up to 100 round trips until the window is viewable, because focusing a window
    // that is not viewable is an X error.
    for (int i = 0; i < 100; ++i) {
        XWindowAttributes a{};
        XGetWindowAttributes(d, w, &a);
        if (a.map_state == IsViewable)
            break;
        XSync(d, False);
    }
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    return w;
}

int XClient::KeyPressesOf(unsigned long window)
{
    Display* d = D(display_);
    // Syncing first brings the key presses the server has sent into the local queue; draining them
    // means the next call counts only new ones.
    XSync(d, False);
    int count = 0;
    XEvent e;
    while (XCheckTypedWindowEvent(d, window, KeyPress, &e))
        ++count;
    return count;
}

unsigned long XClient::MapPopup(const TRect& bounds, std::uint32_t background)
{
    Display* d = D(display_);
    XSetWindowAttributes attributes{};
    // Override-redirect keeps any window manager from managing or restacking this window.
    attributes.override_redirect = True;
    attributes.background_pixel = background;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), bounds.Left, bounds.Top,
                                   static_cast<unsigned>(bounds.Width()), static_cast<unsigned>(bounds.Height()), 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                   &attributes);
    XMapRaised(d, w);
    XSync(d, False);
    return w;
}

void XClient::Destroy(unsigned long window)
{
    XDestroyWindow(D(display_), window);
    XSync(D(display_), False);
}

void XClient::RequestClose(unsigned long window)
{
    Display* d = D(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends the event to the window's creator, as the WM_DELETE_WINDOW
    // protocol expects.
    XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
}

void XClient::SetMonitor(const std::string& name, const TRect& bounds, bool primary)
{
    Display* d = D(display_);
    // Allocated with no outputs; DeleteMonitor finds the monitor again by the same name atom.
    XRRMonitorInfo* monitor = XRRAllocateMonitor(d, 0);
    monitor->name = XInternAtom(d, name.c_str(), False);
    monitor->primary = primary;
    monitor->x = bounds.Left;
    monitor->y = bounds.Top;
    monitor->width = static_cast<int>(bounds.Width());
    monitor->height = static_cast<int>(bounds.Height());
    // Physical size, which the server wants for a monitor without outputs.
    monitor->mwidth = monitor->width / 4;
    // For example, a 320x480 monitor is declared as 80x120 mm.
    monitor->mheight = monitor->height / 4;
    XRRSetMonitor(d, DefaultRootWindow(d), monitor);
    XRRFreeMonitors(monitor);
    XSync(d, False);
}

void XClient::DeleteMonitor(const std::string& name)
{
    Display* d = D(display_);
    XRRDeleteMonitor(d, DefaultRootWindow(d), XInternAtom(d, name.c_str(), False));
    XSync(d, False);
}

bool XClient::SetScreenSize(int width, int height)
{
    Display* d = D(display_);
    const Window root = DefaultRootWindow(d);
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    // An out-of-range size returns false before anything on the server changes.
    if (!XRRGetScreenSizeRange(d, root, &minW, &minH, &maxW, &maxH) || width < minW || width > maxW ||
        height < minH || height > maxH)
        return false;
    XRRScreenResources* resources = XRRGetScreenResources(d, root);
    // The server refuses a screen smaller than a CRTC on it.
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(d, resources, resources->crtcs[i]);
        // An active CRTC reaching past the new size is recorded (mode, first output, position,
        // size) and turned off; for example, a 640x480 CRTC at 0,0 goes off when shrinking to
        // 400x300.
        if (info->mode != None && (info->x + static_cast<int>(info->width) > width ||
                                   info->y + static_cast<int>(info->height) > height)) {
            offCrtcs_.push_back({resources->crtcs[i], info->mode, info->noutput ? info->outputs[0] : None, info->x,
                                 info->y, static_cast<int>(info->width), static_cast<int>(info->height)});
            XRRSetCrtcConfig(d, resources, resources->crtcs[i], CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
        }
        XRRFreeCrtcInfo(info);
    }
    const int screen = DefaultScreen(d);
    // The physical size is scaled by the same ratio as the pixels, and clamped to at least 1 mm
    // below.
    const int mmW = DisplayWidthMM(d, screen) * width / DisplayWidth(d, screen);
    const int mmH = DisplayHeightMM(d, screen) * height / DisplayHeight(d, screen);
    XRRSetScreenSize(d, root, width, height, std::max(mmW, 1), std::max(mmH, 1));
    // Any recorded CRTC that fits the new size is turned back on, with rotation 0, and dropped
    // from the list; the others wait for a later call.
    for (auto it = offCrtcs_.begin(); it != offCrtcs_.end();) {
        if (it->X + it->Width <= width && it->Y + it->Height <= height) {
            RROutput output = it->Output;
            XRRSetCrtcConfig(d, resources, it->Crtc, CurrentTime, it->X, it->Y, it->Mode, RR_Rotate_0, &output,
                             output != None ? 1 : 0);
            it = offCrtcs_.erase(it);
        } else {
            ++it;
        }
    }
    XRRFreeScreenResources(resources);
    XSync(d, False);
    return true;
}

unsigned long XClient::SelectionOwner(const std::string& selection)
{
    Display* d = D(display_);
    // The result is None, which is 0, when no one owns the selection.
    return XGetSelectionOwner(d, XInternAtom(d, selection.c_str(), False));
}

int XClient::BindKey(const std::string& keysym)
{
    Display* d = D(display_);
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &perCode);
    int free = 0;
    // Scans from the highest key code down and takes the first code with every column NoSymbol, so
    // the highest free code is used.
    for (int code = high; code >= low && !free; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - low) * perCode + i] == NoSymbol;
        if (empty)
            free = code;
    }
    XFree(map);
    if (!free)
        throw std::runtime_error("no free key code");
    KeySym sym = XStringToKeysym(keysym.c_str());
    // An unknown keysym name throws after the scan, before the keyboard map is changed.
    if (sym == NoSymbol)
        throw std::runtime_error("unknown keysym " + keysym);
    // Writes one keysym into the code's first column; the other columns stay empty.
    XChangeKeyboardMapping(d, free, 1, &sym, 1);
    XSync(d, False);
    return free;
}

void XClient::UnbindKey(int keycode)
{
    Display* d = D(display_);
    KeySym none = NoSymbol;
    // Resetting the code to NoSymbol makes it free again for BindKey.
    XChangeKeyboardMapping(d, keycode, 1, &none, 1);
    XSync(d, False);
}

void XClient::SetPrivateAction(int keycode, const std::string& data)
{
    Display* d = D(display_);
    XkbDescPtr xkb = XkbGetMap(d, XkbAllClientInfoMask | XkbAllServerInfoMask, XkbUseCoreKbd);
    if (!xkb)
        throw std::runtime_error("no keyboard map");
    // Gives the key room for exactly one action.
    XkbAction* actions = XkbResizeKeyActions(xkb, keycode, 1);
    actions[0] = XkbAction{};
    actions[0].any.type = XkbSA_XFree86Private;
    // The data is cut to XkbAnyActionDataSize bytes; shorter data is zero-padded, because the
    // action was reset above.
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), XkbAnyActionDataSize), actions[0].any.data);
    // Tells the server that only this one key's actions changed.
    XkbMapChangesRec changes{};
    changes.changed = XkbKeyActionsMask;
    changes.first_key_act = static_cast<KeyCode>(keycode);
    changes.num_key_acts = 1;
    XkbChangeMap(d, xkb, &changes);
    XkbFreeKeyboard(xkb, 0, True);
    XSync(d, False);
}

int XClient::GrabKeyboard()
{
    Display* d = D(display_);
    // Owner events on, both modes asynchronous; the status comes back in a reply, so no extra sync
    // is needed.
    return XGrabKeyboard(d, DefaultRootWindow(d), True, GrabModeAsync, GrabModeAsync, CurrentTime);
}

int XClient::GrabPointer()
{
    Display* d = D(display_);
    // A pointer grab on the root with no confine window and no cursor.
    return XGrabPointer(d, DefaultRootWindow(d), True, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                        CurrentTime);
}

void XClient::Ungrab()
{
    // Releases both even when only one is held, which the grab tests rely on after a partial grab.
    XUngrabKeyboard(D(display_), CurrentTime);
    XUngrabPointer(D(display_), CurrentTime);
    XSync(D(display_), False);
}
