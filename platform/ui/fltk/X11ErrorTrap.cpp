/*
 * Installs OnError as Xlib's process-wide handler while a trap lives, chaining traps through
 * outer_ so the innermost records failures; syncing at each boundary puts errors in the right
 * trap.
 */
#include "platform/ui/fltk/X11ErrorTrap.h"

namespace {
// The innermost trap; X error handlers are process-wide.
X11ErrorTrap* current = nullptr;
} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display), outer_(current)
{
    XSync(display_, False);
    previous_ = XSetErrorHandler(&X11ErrorTrap::OnError);
    current = this;
}

X11ErrorTrap::~X11ErrorTrap()
{
    XSync(display_, False);
    XSetErrorHandler(previous_);
    current = outer_;
}

bool X11ErrorTrap::Failed()
{
    XSync(display_, False);
    return failed_;
}

int X11ErrorTrap::OnError(Display*, XErrorEvent*)
{
    if (current)
        current->failed_ = true;
    return 0;
}
