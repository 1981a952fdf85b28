// One move's union presented to a real X window: with MIT-SHM, as the X11
// backend does, and the same bytes with XPutImage, beside BM_MemcpyMove. Both
// wait for the server to have taken the pixels, so the figures include its
// copy. The benchmark starts an Xvfb of its own and skips, with a line
// saying why, when none starts.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/fltk/SurfacePresenter.h"
#include "tests/support/VirtualDisplay.h"

namespace {

constexpr int SpriteW = 198, SpriteH = 116;
constexpr int StepX = 3, StepY = 2;
constexpr int UnionW = SpriteW + StepX, UnionH = SpriteH + StepY;
constexpr int ScreenW = 1920, ScreenH = 1080;
constexpr int OldX = 400, OldY = 300;

// A mapped window as large as the screen on a display of its own, made once
// for every benchmark of the run.
class PresentTarget {
public:
    static PresentTarget& Get()
    {
        static PresentTarget target;
        return target;
    }

    bool Ready() const { return display_ != nullptr; }
    const std::string& Problem() const { return problem_; }
    Display* XDisplay() const { return display_; }
    Window XWindow() const { return window_; }

    SurfacePresenter MakePresenter(bool allowSharedMemory) const
    {
        const int screen = DefaultScreen(display_);
        return SurfacePresenter(display_, window_, DefaultVisual(display_, screen), DefaultDepth(display_, screen),
                                allowSharedMemory);
    }

private:
    PresentTarget()
    {
        try {
            server_ = std::make_unique<VirtualDisplay>(ScreenW, ScreenH);
        } catch (const std::exception& e) {
            problem_ = std::string("no X display for the present benchmarks: ") + e.what();
            return;
        }
        display_ = XOpenDisplay(server_->Name().c_str());
        if (!display_) {
            problem_ = "no X display for the present benchmarks: cannot open " + server_->Name();
            return;
        }
        const int screen = DefaultScreen(display_);
        if (!SurfacePresenter::VisualFits(DefaultVisual(display_, screen), DefaultDepth(display_, screen))) {
            problem_ = "no X display for the present benchmarks: the default visual is not 24-bit true colour";
            XCloseDisplay(display_);
            display_ = nullptr;
            return;
        }
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, ScreenW, ScreenH, 0, 0, 0);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~PresentTarget()
    {
        if (display_)
            XCloseDisplay(display_);
    }

    std::unique_ptr<VirtualDisplay> server_;
    Display* display_ = nullptr;
    Window window_ = 0;
    std::string problem_;
};

void PresentMove(benchmark::State& state, bool sharedMemory)
{
    PresentTarget& target = PresentTarget::Get();
    if (!target.Ready()) {
        state.SkipWithError(target.Problem().c_str());
        return;
    }
    TBitmap surface(ScreenW, ScreenH);
    for (int y = 0; y < ScreenH; ++y)
        for (int x = 0; x < ScreenW; ++x)
            surface.ScanLine32(y)[x] = static_cast<std::uint32_t>(x * 7 + y * 13) & 0xFFFFFFu;
    SurfacePresenter presenter = target.MakePresenter(sharedMemory);
    const TRect move = Rect(OldX, OldY, OldX + UnionW, OldY + UnionH);
    for (auto _ : state) {
        presenter.Put(surface, move);
        presenter.Finish();
        // Finish does not wait for the server; waiting here counts its copy.
        XSync(target.XDisplay(), False);
    }
    if (sharedMemory && !presenter.UsesSharedMemory())
        state.SkipWithError("the X server refuses MIT-SHM: BM_PresentMove measured XPutImage");
    state.SetBytesProcessed(state.iterations() * UnionW * UnionH * 4);
}

void BM_PresentMove(benchmark::State& state) { PresentMove(state, true); }
// Real time: most of a present is the server's work, in another process.
BENCHMARK(BM_PresentMove)->UseRealTime();

void BM_PutImageMove(benchmark::State& state) { PresentMove(state, false); }
BENCHMARK(BM_PutImageMove)->UseRealTime();

} // namespace
