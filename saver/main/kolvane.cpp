// The program `kolvane` on X11: the entry sequence on the FLTK backend.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <cstdlib>

#include "platform/system/Random.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "platform/ui/fltk/LockGuard.h"
#include "saver/ProgramEntry.h"
#include "saver/SaverLock.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (RunModeFromArguments(arguments) == TRunMode::rmSaver) {
        // Before anything is read: one saver per display, then the guard
        // that keeps the screen locked should this process die.
        const char* display = std::getenv("DISPLAY");
        if (!TSaverLock::ClaimInstance(display ? display : ""))
            return 0;
        LockGuard::Start();
    }
    // Seeded once at start-up (in each saver a guard starts anew); the
    // logo's path depends on it.
    TRandom::Randomize();
    try {
        FltkBackend backend;
        return RunProgram(backend, arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kolvane: %s\n", e.what());
        return 1;
    }
}
