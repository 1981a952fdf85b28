// One tick of the saver window on the headless backend, from the timer to the
// changed rectangle on the form's surface and its present, at three screen
// sizes. The work of a tick is the logo's move and must not grow with the
// screen: the three figures should stand close together.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "saver/Kolvmain.h"

namespace {

// An empty settings directory of the benchmark's own, so no user's settings
// (a picture, a password) change what is measured.
class EmptyHome {
public:
    EmptyHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kolvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
        setenv("KOLVANE_HOME", path_.c_str(), 1);
    }
    ~EmptyHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    EmptyHome(const EmptyHome&) = delete;
    EmptyHome& operator=(const EmptyHome&) = delete;

private:
    std::filesystem::path path_;
};

void BM_SaverTick(benchmark::State& state)
{
    EmptyHome home;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    HeadlessBackend backend({width, height});
    {
        TApplication application(backend);
        application.CreateForm(frmScreensaver);
        frmScreensaver->Show();
        backend.Flush();
        // Past the first tick, which comes later than the others.
        backend.Advance(600);
        for (auto _ : state)
            backend.Advance(100);
    }
    frmScreensaver = nullptr;
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_SaverTick)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

} // namespace
