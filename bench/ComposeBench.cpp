// The block copies of one sprite move in a sprite box, against a memcpy of
// the bytes that the move finally changes on the window surface.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"

namespace {

constexpr int SpriteW = 198, SpriteH = 116;
constexpr int StepX = 3, StepY = 2;
constexpr int UnionW = SpriteW + StepX, UnionH = SpriteH + StepY;
constexpr int ScreenW = 1024, ScreenH = 768;
constexpr int OldX = 400, OldY = 300;

TPalette RandomPalette(std::mt19937& rng)
{
    TPalette p;
    for (int i = 0; i < 256; ++i)
        p.SetEntry(i, rng() & 0xFFFFFF);
    return p;
}

void RandomIndices(TBitmap& bmp, std::mt19937& rng)
{
    for (int y = 0; y < bmp.Height(); ++y)
        for (std::size_t i = 0; i < bmp.Stride(); ++i)
            bmp.ScanLine(y)[i] = static_cast<std::uint8_t>(rng());
}

// The pictures of a sprite box in the saver: an 8-bit background, the 8-bit
// strip with its mask, the composition buffer and the window surface.
struct Scene {
    TBitmap Background{ScreenW, ScreenH, pf8bit};
    TBitmap Strip{SpriteW, SpriteH, pf8bit};
    TBitmap Mask{SpriteW, SpriteH, pf1bit};
    TBitmap Temp{2 * SpriteW - 1, 2 * SpriteH - 1};
    TBitmap Surface{ScreenW, ScreenH};

    Scene()
    {
        std::mt19937 rng(5);
        Background.SetPalette(RandomPalette(rng));
        Strip.SetPalette(RandomPalette(rng));
        RandomIndices(Background, rng);
        RandomIndices(Strip, rng);
        RandomIndices(Mask, rng);
    }
};

void BM_ComposeMove(benchmark::State& state)
{
    Scene s;
    HDC temp = s.Temp.Canvas().Handle();
    for (auto _ : state) {
        BitBlt(temp, 0, 0, UnionW, UnionH, s.Background.Canvas().Handle(), OldX, OldY, SRCCOPY);
        BitBlt(temp, StepX, StepY, SpriteW, SpriteH, s.Mask.Canvas().Handle(), 0, 0, SRCAND);
        BitBlt(temp, StepX, StepY, SpriteW, SpriteH, s.Strip.Canvas().Handle(), 0, 0, SRCPAINT);
        BitBlt(s.Surface.Canvas().Handle(), OldX, OldY, UnionW, UnionH, temp, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * UnionW * UnionH * 4);
}
BENCHMARK(BM_ComposeMove);

void BM_MemcpyMove(benchmark::State& state)
{
    Scene s;
    for (auto _ : state) {
        for (int y = 0; y < UnionH; ++y)
            std::memcpy(s.Surface.ScanLine32(OldY + y) + OldX, s.Temp.ScanLine32(y), UnionW * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * UnionW * UnionH * 4);
}
BENCHMARK(BM_MemcpyMove);

} // namespace

BENCHMARK_MAIN();
