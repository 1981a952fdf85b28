// The program `kolvane` on X11: the entry sequence on the FLTK backend.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/system/Random.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "saver/ProgramEntry.h"

int main(int argc, char** argv)
{
    // Seeded once at start-up; the logo's path depends on it.
    TRandom::Randomize();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        FltkBackend backend;
        return RunProgram(backend, arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kolvane: %s\n", e.what());
        return 1;
    }
}
