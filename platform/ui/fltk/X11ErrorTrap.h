#pragma once

#include <X11/Xlib.h>

// Catches the X errors of the requests made while it lives instead of letting
// the toolkit's handler report them: a window that vanished between a query
// and a read, or a shared-memory segment the server refuses, is an answer
// here, not a fault. Syncs on entry and on Failed, so it costs a round trip.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Whether any request since the trap was set failed.
    bool Failed();

private:
    static int OnError(Display* display, XErrorEvent* error);

    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
    X11ErrorTrap* outer_;
    bool failed_ = false;
};
