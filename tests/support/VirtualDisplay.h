#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// An X server of the test's own: Xvfb on a free display that it picks itself
// (-displayfd), reachable only through its local socket (-nolisten tcp), and
// stopped by its process id when the object goes. Never the session's
// display. Throws std::runtime_error when Xvfb does not come up in time.
class VirtualDisplay {
public:
    explicit VirtualDisplay(int width = 640, int height = 480);
    // One root window over several heads side by side, each Width x Height:
    // Xephyr with Xinerama, nested in Host (Xvfb stacks its own heads at
    // 0,0). Host must be large enough to hold them.
    VirtualDisplay(const VirtualDisplay& host, int heads, int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for XOpenDisplay or $DISPLAY.
    const std::string& Name() const { return name_; }
    // Points $DISPLAY of this process at the virtual display, for code that
    // opens the display it finds there.
    void Export() const;

private:
    void Start(const std::vector<std::string>& arguments, const std::string& hostDisplay);

    pid_t pid_ = -1;
    std::string name_;
};
