// A frame's transparent draw (mask AND, strip OR) of the logo's size from an
// 8-bit strip onto a 32-bit surface, against a memcpy of the same 32-bit bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "sprites/Sprframe.h"

namespace {

constexpr int FrameW = 198, FrameH = 116;
constexpr int AtX = 37, AtY = 21;

// A logo-like 8-bit picture whose palette's first entry (black) is common
// enough to give the mask both kinds of pixel.
std::unique_ptr<TBitmap> Picture()
{
    auto picture = std::make_unique<TBitmap>(FrameW, FrameH, pf8bit);
    std::mt19937 rng(7);
    TPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetEntry(i, i == 0 ? clBlack : (rng() & 0xFFFFFF) | 0x010101);
    picture->SetPalette(palette);
    for (int y = 0; y < FrameH; ++y)
        for (int x = 0; x < FrameW; ++x)
            picture->ScanLine(y)[x] = rng() % 4 == 0 ? 0 : static_cast<std::uint8_t>(rng());
    return picture;
}

void BM_PlotTransparent(benchmark::State& state)
{
    TFrameList list(clBlack);
    TFrame* frame = list.Add("kolvane", *Picture());
    TBitmap surface(2 * FrameW, 2 * FrameH);
    TCanvas& canvas = surface.Canvas();
    for (auto _ : state) {
        frame->Plot(canvas, AtX, AtY, true);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FrameW * FrameH * 4);
}
BENCHMARK(BM_PlotTransparent);

void BM_MemcpyFrame(benchmark::State& state)
{
    TBitmap source(FrameW, FrameH);
    TBitmap surface(2 * FrameW, 2 * FrameH);
    for (auto _ : state) {
        for (int y = 0; y < FrameH; ++y)
            std::memcpy(surface.ScanLine32(AtY + y) + AtX, source.ScanLine32(y), FrameW * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FrameW * FrameH * 4);
}
BENCHMARK(BM_MemcpyFrame);

} // namespace
