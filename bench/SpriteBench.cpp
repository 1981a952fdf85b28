// A sprite moving in a screen-sized sprite box, end to end: Place, the box's
// RepaintRect composing in TempBitmap and the transfer to the form surface;
// and a full paint of that box. Each beside a memcpy of the bytes it changes
// (BM_MemcpyMove, in ComposeBench.cpp, copies the move's union).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Palette.h"
#include "platform/ui/Form.h"
#include "sprites/Spritbox.h"
#include "sprites/Spriteob.h"

namespace {

constexpr int ScreenW = 1920, ScreenH = 1080;
constexpr int LogoW = 198, LogoH = 116;
constexpr int StartX = 800, StartY = 500;

std::unique_ptr<TBitmap> RandomPicture(int width, int height, std::mt19937& rng)
{
    auto bmp = std::make_unique<TBitmap>(width, height, pf8bit);
    TPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetEntry(i, rng() & 0xFFFFFF);
    palette.SetEntry(0, clBlack);
    bmp->SetPalette(palette);
    for (int y = 0; y < height; ++y)
        for (std::size_t i = 0; i < bmp->Stride(); ++i)
            bmp->ScanLine(y)[i] = static_cast<std::uint8_t>(rng());
    return bmp;
}

// The saver's window: a form with a screen-sized box over an 8-bit
// background and the 8-bit logo sprite, visible, in it.
struct SaverScene {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TSpriteBox* Box;
    TSprite* Logo;

    SaverScene()
    {
        std::mt19937 rng(7);
        Form->SetBounds(0, 0, ScreenW, ScreenH);
        Box = new TSpriteBox(Form.get());
        Box->SetParent(Form.get());
        Box->SetBounds(0, 0, ScreenW, ScreenH);
        Box->Picture().SetGraphic(RandomPicture(ScreenW, ScreenH, rng));
        Logo = new TSprite(Form.get());
        Logo->FrameList()->Add(TName("kolvane"), *RandomPicture(LogoW, LogoH, rng));
        Logo->SetSpriteBox(Box);
        Logo->MoveTo(StartX, StartY);
        Logo->Show("kolvane");
    }
};

void BM_SpriteMove(benchmark::State& state)
{
    SaverScene s;
    bool away = false;
    for (auto _ : state) {
        away = !away;
        s.Logo->MoveTo(away ? StartX + 3 : StartX, away ? StartY + 2 : StartY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (LogoW + 3) * (LogoH + 2) * 4);
}
BENCHMARK(BM_SpriteMove);

void BM_BoxPaint(benchmark::State& state)
{
    SaverScene s;
    for (auto _ : state) {
        s.Box->Paint();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{ScreenW} * ScreenH * 4);
}
BENCHMARK(BM_BoxPaint);

void BM_MemcpyScreen(benchmark::State& state)
{
    std::vector<std::uint32_t> from(std::size_t{ScreenW} * ScreenH, 0x123456);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{ScreenW} * ScreenH * 4);
}
BENCHMARK(BM_MemcpyScreen);

} // namespace
