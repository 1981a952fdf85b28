#pragma once

#include <span>
#include <string>
#include <string_view>

class Backend;

// The title of the application's own window, by which a second copy finds a
// running one. (The saver window's caption has no blank: "Kolvane Screensaver".)
inline constexpr std::string_view ApplicationTitle = "Kolvane Screen Saver";

enum class TRunMode { rmNone, rmSettings, rmChangePassword, rmSaver };

// The mode that the arguments after the program name select: only the first
// counts. With two or more characters its second one, upper-cased, decides
// ("/s", "-S", "xs" run the saver); a one-character argument must be "S",
// "C" or "A" itself. No argument means the settings; an empty one, and any
// other, none.
TRunMode RunModeFromArguments(std::span<const std::string> arguments);

// The program: ends at once while another copy runs; otherwise titles the
// application, creates the forms of the mode and runs the message loop until
// the mode ends. Returns the exit status.
int RunProgram(Backend& backend, std::span<const std::string> arguments);
