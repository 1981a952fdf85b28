// kolvane_screen_probe: watches an X screen from outside for bench/saver-load.sh.
//
//   kolvane_screen_probe start DISPLAY -- PROGRAM ARGS...
//     Starts PROGRAM and polls the middle of the screen with XGetImage until
//     a pixel there is not black; prints "PID MILLISECONDS", the time from
//     just before exec to that pixel. PROGRAM keeps running.
//   kolvane_screen_probe ticks DISPLAY SECONDS
//     Follows what is not black on the screen and prints "COUNT MEAN WORST":
//     the number of periods between the changes seen, their mean and the
//     longest, in milliseconds. Changes less than 30 ms apart count as one
//     (a large move is sent in bands). A tick that leaves the picture where
//     it was (held at an edge) shows no change.
//
// It runs on a black screen (Xvfb -br): every pixel that is not black is the
// saver's picture.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SameTickMs = 30;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

class Screen {
public:
    explicit Screen(const char* name) : display_(XOpenDisplay(name))
    {
        if (display_) {
            root_ = DefaultRootWindow(display_);
            width_ = DisplayWidth(display_, DefaultScreen(display_));
            height_ = DisplayHeight(display_, DefaultScreen(display_));
        }
    }
    ~Screen()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool Open() const { return display_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The pixels of Box, one 32-bit word each with the colour in its low 24
    // bits, or nothing when the server refuses.
    bool Grab(const Box& b, std::vector<std::uint32_t>& pixels) const
    {
        XImage* image = XGetImage(display_, root_, b.x, b.y, static_cast<unsigned>(b.w), static_cast<unsigned>(b.h),
                                  AllPlanes, ZPixmap);
        if (!image)
            return false;
        pixels.resize(static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h));
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x)
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.w) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
        XDestroyImage(image);
        return true;
    }

private:
    Display* display_;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
};

// The middle of the screen, where the saver's picture first stands.
Box Middle(const Screen& s)
{
    Box b;
    b.w = std::min(64, s.Width());
    b.h = std::min(32, s.Height());
    b.x = (s.Width() - b.w) / 2;
    b.y = (s.Height() - b.h) / 2;
    return b;
}

bool AnyLit(const std::vector<std::uint32_t>& pixels)
{
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; });
}

int Start(const char* displayName, char** program)
{
    Screen screen(displayName);
    if (!screen.Open()) {
        std::fprintf(stderr, "kolvane_screen_probe: cannot open display %s\n", displayName);
        return 1;
    }
    const Box middle = Middle(screen);
    std::vector<std::uint32_t> pixels;
    if (!screen.Grab(middle, pixels) || AnyLit(pixels)) {
        std::fprintf(stderr, "kolvane_screen_probe: the middle of the screen is not black before the start\n");
        return 1;
    }
    const Clock::time_point launched = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        // Our standard output is what the caller waits to read to its end:
        // the program, which outlives us, must not hold it open.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        setenv("DISPLAY", displayName, 1);
        execvp(program[0], program);
        std::perror("kolvane_screen_probe: exec");
        _exit(127);
    }
    const Clock::time_point giveUp = launched + std::chrono::seconds(10);
    while (Clock::now() < giveUp) {
        if (screen.Grab(middle, pixels) && AnyLit(pixels)) {
            std::printf("%d %.1f\n", static_cast<int>(child), Milliseconds(Clock::now() - launched));
            return 0;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "kolvane_screen_probe: %s ended before showing anything\n", program[0]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::fprintf(stderr, "kolvane_screen_probe: nothing shown within 10 s\n");
    kill(child, SIGTERM);
    return 1;
}

// The smallest box around the pixels of Area that are not black, in screen
// coordinates; empty when all are black.
Box LitBox(const Box& area, const std::vector<std::uint32_t>& pixels)
{
    int left = area.w, top = area.h, right = -1, bottom = -1;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.w) + static_cast<std::size_t>(x)]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {area.x + left, area.y + top, right - left + 1, bottom - top + 1};
}

// The part of the screen to watch: the picture with room for one move on
// every side, at most 256 x 256 around its middle, so that a picture as large
// as the screen costs no more to watch than the logo.
Box Watch(const Screen& s, const Box& lit)
{
    constexpr int Room = 8, Most = 256;
    Box b{lit.x - Room, lit.y - Room, lit.w + 2 * Room, lit.h + 2 * Room};
    if (b.w > Most) {
        b.x += (b.w - Most) / 2;
        b.w = Most;
    }
    if (b.h > Most) {
        b.y += (b.h - Most) / 2;
        b.h = Most;
    }
    const int right = std::min(b.x + b.w, s.Width()), bottom = std::min(b.y + b.h, s.Height());
    b.x = std::max(b.x, 0);
    b.y = std::max(b.y, 0);
    b.w = right - b.x;
    b.h = bottom - b.y;
    return b;
}

int Ticks(const char* displayName, double seconds)
{
    Screen screen(displayName);
    if (!screen.Open()) {
        std::fprintf(stderr, "kolvane_screen_probe: cannot open display %s\n", displayName);
        return 1;
    }
    const Box whole{0, 0, screen.Width(), screen.Height()};
    std::vector<std::uint32_t> pixels, last;
    if (!screen.Grab(whole, pixels)) {
        std::fprintf(stderr, "kolvane_screen_probe: the server refuses to show the screen\n");
        return 1;
    }
    Box lit = LitBox(whole, pixels);
    if (lit.w == 0) {
        std::fprintf(stderr, "kolvane_screen_probe: the screen is all black\n");
        return 1;
    }
    Box watch = Watch(screen, lit);
    screen.Grab(watch, last);

    std::vector<double> periods;
    Clock::time_point previous{};
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!screen.Grab(watch, pixels))
            continue;
        if (pixels == last)
            continue;
        const Clock::time_point now = Clock::now();
        // A large move reaches the server in bands; changes this close
        // together are one tick.
        if (previous == Clock::time_point{} || now - previous >= std::chrono::milliseconds(SameTickMs)) {
            if (previous != Clock::time_point{})
                periods.push_back(Milliseconds(now - previous));
            previous = now;
        }
        // Follow the picture, then read the new place once as it is now.
        const Box found = LitBox(watch, pixels);
        if (found.w > 0) {
            watch = Watch(screen, found);
            screen.Grab(watch, pixels);
        }
        last = pixels;
    }
    if (periods.empty()) {
        std::fprintf(stderr, "kolvane_screen_probe: nothing moved in %.0f s\n", seconds);
        return 1;
    }
    double sum = 0, worst = 0;
    for (double p : periods) {
        sum += p;
        worst = std::max(worst, p);
    }
    std::printf("%zu %.1f %.1f\n", periods.size(), sum / static_cast<double>(periods.size()), worst);
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: kolvane_screen_probe start DISPLAY -- PROGRAM ARGS...\n"
                         "       kolvane_screen_probe ticks DISPLAY SECONDS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "start") == 0 && std::strcmp(argv[3], "--") == 0)
        return Start(argv[2], argv + 4);
    if (argc == 4 && std::strcmp(argv[1], "ticks") == 0)
        return Ticks(argv[2], std::atof(argv[3]));
    return Usage();
}
