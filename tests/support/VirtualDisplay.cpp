/*
 * Runs a private X server as a child process, Xvfb or an Xephyr nested in another display, and
 * learns its display number through a pipe whose write end is passed with -displayfd. Start builds
 * the argument list, forks, and the child ties its life to the parent before it execs; the parent
 * reads the digits up to a newline within a deadline, and on failure kills and reaps the child and
 * rethrows. Start sets pid_ and name_, and the destructor uses pid_ to send SIGTERM, then SIGKILL
 * if the server is still running.
 */
#include "tests/support/VirtualDisplay.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The start timeout bounds the whole wait for the display number; the stop timeout bounds each
// wait after a signal.
constexpr int StartTimeoutMs = 15000;
constexpr int StopTimeoutMs = 5000;

// Reads the display number the server writes once it listens, up to its newline.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    // The deadline is fixed once, so EINTR retries and slow single-byte reads cannot stretch the
    // total wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("the X server did not report a display in time");
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll timeout or error just loops; the deadline check at the top ends the wait.
        if (ready <= 0)
            continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file means every write end is closed, so the server exited (or failed to exec)
        // before it wrote a newline.
        if (n <= 0)
            throw std::runtime_error("the X server ended before it reported a display");
        if (c == '\n')
            return number;
        // Only digits are taken, at most seven of them, because the size is checked before each
        // append. A newline before any digit returns an empty string.
        if (c < '0' || c > '9' || number.size() > 6)
            throw std::runtime_error("the X server reported an unexpected display");
        number += c;
    }
}

// Polls every 10 ms, so 5000 ms is up to 500 tries. ECHILD counts as exited because there is no
// child left to wait for. Returns false on timeout without reaping.
bool WaitForExit(pid_t pid, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        const pid_t r = waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return true;
        usleep(10000);
    }
    return false;
}
} // namespace

VirtualDisplay::VirtualDisplay(int width, int height)
{
    // For example 640 by 480 gives "640x480x24", one screen at 24 bits of depth.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    Start({"Xvfb", "-nolisten", "tcp", "-screen", "0", screen}, "");
}

VirtualDisplay::VirtualDisplay(const VirtualDisplay& host, int heads, int width, int height)
{
    // Each head adds its own "-screen WxH" pair. Host's name becomes the child's DISPLAY, so
    // Xephyr opens its window there.
    std::vector<std::string> arguments{"Xephyr", "-nolisten", "tcp", "+xinerama"};
    for (int i = 0; i < heads; ++i) {
        arguments.emplace_back("-screen");
        arguments.push_back(std::to_string(width) + "x" + std::to_string(height));
    }
    Start(arguments, host.Name());
}

void VirtualDisplay::Start(const std::vector<std::string>& arguments, const std::string& hostDisplay)
{
    int fds[2];
    // Both ends close on exec, so they do not leak into other programs; the child later clears
    // this flag on the write end only.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe for " + arguments.front());
    // The number is kept in a local because argv holds pointers into it and into arguments until
    // execvp.
    const std::string fd = std::to_string(fds[1]);
    // -displayfd goes right after the program name, ahead of the caller's arguments.
    std::vector<const char*> argv{arguments.front().c_str(), "-displayfd", fd.c_str()};
    for (std::size_t i = 1; i < arguments.size(); ++i)
        argv.push_back(arguments[i].c_str());
    argv.push_back(nullptr);
    // Taken before fork so the child can tell whether its parent died before prctl took effect.
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the test, however the test ends (a crash, a
        // killed run), and keeps only the write end of the pipe.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent is already gone, the death signal will never come, so the child exits
        // rather than leave a server running.
        if (getppid() != parent)
            _exit(127);
        // Clearing FD_CLOEXEC lets the write end survive exec, so the server can write its display
        // number into it.
        fcntl(fds[1], F_SETFD, 0);
        if (!hostDisplay.empty())
            setenv("DISPLAY", hostDisplay.c_str(), 1);
        // The server's input and output go to /dev/null, keeping its messages out of the test
        // output.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], const_cast<char**>(argv.data()));
        _exit(127);
    }
    // The parent drops its own write end before anything else, so a read sees end of file once the
    // server's copy closes.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + arguments.front());
    }
    // The constructor throws if reading fails, so no destructor runs; the catch below has to kill
    // and reap the child itself.
    pid_ = pid;
    try {
        name_ = ":" + ReadDisplayNumber(fds[0]);
    } catch (...) {
        close(fds[0]);
        kill(pid_, SIGKILL);
        WaitForExit(pid_, StopTimeoutMs);
        throw;
    }
    close(fds[0]);
}

VirtualDisplay::~VirtualDisplay()
{
    // pid_ stays -1 until Start has recorded a child.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // The server gets SIGTERM and five seconds to exit, then SIGKILL and five more for reaping.
    if (!WaitForExit(pid_, StopTimeoutMs)) {
        kill(pid_, SIGKILL);
        WaitForExit(pid_, StopTimeoutMs);
    }
}

void VirtualDisplay::Export() const
{
    // Overwrites any DISPLAY already set, for this process and for any children it starts later.
    setenv("DISPLAY", name_.c_str(), 1);
}
