#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Rect.h"

// Another client of the test's X server, with its own connection: it reads
// the screen back, types and clicks through XTest, makes windows of its own
// and competes for grabs. Xlib stays inside, so tests name no X macros.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // Pixels as 0x00RRGGBB, row by row, of a window's area or of the root's.
    std::vector<std::uint32_t> ReadWindow(unsigned long window, const TRect& area);
    std::vector<std::uint32_t> ReadScreen(const TRect& area);

    bool Viewable(unsigned long window);
    bool Mapped(unsigned long window);
    bool OverrideRedirect(unsigned long window);
    // The window's rectangle in root coordinates.
    TRect Geometry(unsigned long window);
    // Min and max size from WM_NORMAL_HINTS; zeros where unset.
    TRect SizeHints(unsigned long window);
    // A root child with this WM_NAME or _NET_WM_NAME, the viewable one
    // first; 0 when none.
    unsigned long FindTitled(const std::string& title);
    std::string WmName(unsigned long window);
    std::string NetWmName(unsigned long window);

    // XTest input, flushed: a key by keysym name ("a", "Return", "Tab",
    // "F1"), optionally with Shift or Alt; pointer moves and button presses
    // in root coordinates.
    void Key(const std::string& keysym, bool shift = false, bool alt = false);
    void MoveTo(int x, int y);
    void Button(int button, bool down);

    // A top-level window of this client, titled through WM_NAME, through
    // _NET_WM_NAME, or both; mapped or not. Background is 0x00RRGGBB.
    unsigned long CreateWindow(const TRect& bounds, const std::string& wmName, const std::string& netWmName,
                               bool map, std::uint32_t background = 0xFFFFFF);
    // A window of this client that takes the keyboard focus and counts the
    // key presses it gets.
    unsigned long CreateKeyListener(const TRect& bounds);
    int KeyPressesOf(unsigned long window);
    // An override-redirect window (a menu, a notification) mapped on top.
    unsigned long MapPopup(const TRect& bounds, std::uint32_t background);
    void Destroy(unsigned long window);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    void RequestClose(unsigned long window);

    // Declares a RandR monitor of the screen, primary or not, or removes it.
    void SetMonitor(const std::string& name, const TRect& bounds, bool primary);
    void DeleteMonitor(const std::string& name);
    // Resizes the screen through RandR, turning off the CRTCs that no longer
    // fit and back on those that fit again; false outside the server's range.
    bool SetScreenSize(int width, int height);
    // The window owning a selection ("PRIMARY", "CLIPBOARD"), 0 when none.
    unsigned long SelectionOwner(const std::string& selection);

    // Binds a free key code to a keysym ("XF86Ungrab"), as xmodmap would, and
    // returns it; Unbind clears it again.
    int BindKey(const std::string& keysym);
    void UnbindKey(int keycode);
    // Gives a key the server's private action Data ("Ungrab", "ClsGrb"), as
    // the keyboard option grab:break_actions does.
    void SetPrivateAction(int keycode, const std::string& data);

    // The X grab statuses (0 success, 1 already grabbed, ...).
    int GrabKeyboard();
    int GrabPointer();
    void Ungrab();

private:
    struct OffCrtc {
        unsigned long Crtc, Mode, Output;
        int X, Y, Width, Height;
    };

    void* display_;
    std::vector<OffCrtc> offCrtcs_;
};
