#include "platform/ui/fltk/LockGuard.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/system/GuardLink.h"
#include "platform/system/SecretProcess.h"
#include "platform/system/SleepLock.h"

#include <X11/Xlib.h>

namespace {

// The guard's display survives in a child that becomes a saver (which
// only closes its descriptor), so it stays reachable.
Display* guardDisplay = nullptr;

constexpr char MsgHandover = TGuardLink::MsgHandover;
constexpr char MsgLocked = TGuardLink::MsgLocked;
constexpr char MsgUnlocked = TGuardLink::MsgUnlocked;
constexpr char MsgAck = TGuardLink::MsgAck;
constexpr char MsgCovered = TGuardLink::MsgCovered;

// A child that returns to become the saver; any other value ends the guard.
constexpr int BecomeSaver = -1;

class Guard {
public:
    Guard(pid_t saver, int link, const sigset_t& savedMask) : saver_(saver), link_(link), savedMask_(savedMask) {}

    int Run()
    {
        sigset_t children;
        sigemptyset(&children);
        sigaddset(&children, SIGCHLD);
        signals_ = ::signalfd(-1, &children, SFD_CLOEXEC);
        guardDisplay = XOpenDisplay(nullptr);
        if (guardDisplay) {
            display_ = guardDisplay;
            root_ = DefaultRootWindow(display_);
        }
        for (;;) {
            const int result = Step();
            if (result != Continue)
                return result;
        }
    }

private:
    static constexpr int Continue = -2;

    int Step()
    {
        const int x = display_ ? ConnectionNumber(display_) : -1;
        pollfd fds[3] = {{signals_, POLLIN, 0}, {link_, POLLIN, 0}, {x, POLLIN, 0}};
        if (::poll(fds, 3, covered_ ? 100 : -1) < 0 && errno != EINTR)
            return Finish(1);
        if (fds[1].revents & (POLLIN | POLLHUP))
            ReadLink();
        if (display_)
            HandleXEvents();
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            (void)!::read(signals_, &info, sizeof info);
        }
        int status = 0;
        const pid_t ended = ::waitpid(saver_, &status, WNOHANG);
        if (ended != saver_)
            return Continue;
        if (!armed_)
            return Finish(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        const bool exited = WIFEXITED(status);
        std::fprintf(stderr, "kolvane: the saver ended (%s %d) while locked; locking again\n",
                     exited ? "status" : "signal", exited ? WEXITSTATUS(status) : WTERMSIG(status));
        Cover();
        Pause();
        return Restart();
    }

    int Finish(int status)
    {
        Uncover();
        if (display_)
            XCloseDisplay(display_);
        guardDisplay = nullptr;
        return status;
    }

    void ReadLink()
    {
        char messages[64];
        const ssize_t count = ::read(link_, messages, sizeof messages);
        if (count <= 0) {
            // The saver closed its end: nothing more comes; its death still does.
            ::close(link_);
            link_ = -1;
            return;
        }
        for (ssize_t i = 0; i < count; ++i) {
            switch (messages[i]) {
            case MsgHandover:
                // The new saver grabs and maps its window next: neither
                // fight it for the grabs nor raise the cover over it.
                handedOver_ = true;
                if (display_) {
                    XUngrabKeyboard(display_, CurrentTime);
                    XUngrabPointer(display_, CurrentTime);
                    XSync(display_, False);
                }
                (void)!::send(link_, &MsgAck, 1, MSG_NOSIGNAL);
                break;
            case MsgLocked: armed_ = true; break;
            case MsgUnlocked: armed_ = false; break;
            case MsgCovered: Uncover(); break;
            default: break;
            }
        }
    }

    void HandleXEvents()
    {
        bool raise = false;
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify)
                raise = raise || event.xmap.window != cover_;
            else if (event.type == ConfigureNotify)
                raise = raise || (event.xconfigure.window != cover_ && event.xconfigure.window != root_);
        }
        if (covered_ && !handedOver_) {
            if (raise)
                XRaiseWindow(display_, cover_);
            Grab(); // until it holds, and again should anything let it go
            XFlush(display_);
        }
    }

    // One black window over the whole X screen: every monitor. A saver that
    // dies after a handover finds the cover still there: it rises and
    // grabs again.
    void Cover()
    {
        if (!display_)
            return;
        if (!covered_) {
            XWindowAttributes rootAttributes{};
            XGetWindowAttributes(display_, root_, &rootAttributes);
            XSetWindowAttributes attributes{};
            attributes.override_redirect = True;
            attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
            cover_ = XCreateWindow(display_, root_, 0, 0, static_cast<unsigned>(rootAttributes.width),
                                   static_cast<unsigned>(rootAttributes.height), 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
            XSelectInput(display_, root_, SubstructureNotifyMask);
            XMapRaised(display_, cover_);
            covered_ = true;
        }
        handedOver_ = false;
        XRaiseWindow(display_, cover_);
        Grab();
        XSync(display_, False);
    }

    void Grab()
    {
        XGrabKeyboard(display_, root_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
        XGrabPointer(display_, root_, True, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    }

    void Uncover()
    {
        if (!display_ || !covered_)
            return;
        XSelectInput(display_, root_, NoEventMask);
        XUngrabKeyboard(display_, CurrentTime);
        XUngrabPointer(display_, CurrentTime);
        XDestroyWindow(display_, cover_);
        XSync(display_, False);
        cover_ = None;
        covered_ = false;
    }

    // A saver that dies again at once (a picture that crashes it, say)
    // waits longer each time, so the guard does not spin; the cover holds
    // meanwhile.
    void Pause()
    {
        const auto now = std::chrono::steady_clock::now();
        quickDeaths_ = now - lastStart_ < std::chrono::seconds(10) ? quickDeaths_ + 1 : 0;
        if (quickDeaths_ > 0) {
            const auto wait = std::chrono::milliseconds(std::min(100 << std::min(quickDeaths_, 6), 5000));
            for (auto until = now + wait; std::chrono::steady_clock::now() < until;) {
                if (display_)
                    HandleXEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        lastStart_ = std::chrono::steady_clock::now();
    }

    int Restart()
    {
        int link[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link) != 0)
            return Continue; // the cover holds; the next tick tries nothing new
        const pid_t child = ::fork();
        if (child == 0) {
            // The new saver: none of the guard's descriptors.
            if (display_)
                ::close(ConnectionNumber(display_));
            ::close(signals_);
            if (link_ >= 0)
                ::close(link_);
            ::close(link[0]);
            TGuardLink::Attach(link[1]);
            ::sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
            return BecomeSaver;
        }
        ::close(link[1]);
        if (child < 0) {
            ::close(link[0]);
            return Continue;
        }
        if (link_ >= 0)
            ::close(link_);
        link_ = link[0];
        saver_ = child;
        return Continue;
    }

    pid_t saver_;
    int link_;
    sigset_t savedMask_;
    int signals_ = -1;
    Display* display_ = nullptr;
    Window root_ = None;
    Window cover_ = None;
    bool armed_ = false;
    bool covered_ = false;
    bool handedOver_ = false;
    int quickDeaths_ = 0;
    std::chrono::steady_clock::time_point lastStart_ = std::chrono::steady_clock::now();
};

} // namespace

void LockGuard::Start()
{
    if (TGuardLink::Attached())
        return;
    // Both sides hold secrets soon, or the grabs: no core dump, no tracing.
    std::string problem;
    if (!MakeProcessSecret(problem))
        std::fprintf(stderr, "kolvane: %s\n", problem.c_str());
    int link[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link) != 0)
        return;
    sigset_t children, saved;
    sigemptyset(&children);
    sigaddset(&children, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &children, &saved);
    const pid_t child = ::fork();
    if (child <= 0) {
        ::sigprocmask(SIG_SETMASK, &saved, nullptr);
        ::close(link[0]);
        if (child == 0)
            TGuardLink::Attach(link[1]);
        else
            ::close(link[1]);
        return;
    }
    ::close(link[1]);
    // The sleep lock of a host (xss-lock) is the saver's to close, once it
    // covers the screen; the guard's copy must not keep it.
    TSleepLock::Release();
    Guard guard(child, link[0], saved);
    const int status = guard.Run();
    if (status == BecomeSaver)
        return;
    std::exit(status);
}

