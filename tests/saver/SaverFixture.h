#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Palette.h"
#include "platform/system/Random.h"
#include "platform/ui/Application.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/platform/system/TempHome.h"

// A settings directory of its own, a headless screen of 640 x 480 with a
// manual clock, and the application object.
class SaverFixture : public TempHome {
protected:
    static constexpr int ScreenW = 640;
    static constexpr int ScreenH = 480;

    void SetUp() override
    {
        TempHome::SetUp();
        app = std::make_unique<TApplication>(backend);
    }
    void TearDown() override
    {
        app.reset();
        TempHome::TearDown();
    }

    // A fresh application: the old one and its forms go first.
    void RestartApplication()
    {
        app.reset();
        app = std::make_unique<TApplication>(backend);
    }

    // Lines of the section "ScreenSaver.Kolvane" of kolvane.txt.
    void WriteSettings(const std::string& lines) { WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\n" + lines); }
    // desktop.reg with one "ScreenSaveUsePassword" value as written after '='.
    void WriteDesktopSetting(const std::string& value)
    {
        WriteFile("desktop.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\n"
                                 "\"ScreenSaveUsePassword\"=" + value + "\n");
    }

    // A W x H picture of the given depth whose pixel (x, y) is Colour(x, y);
    // a paletted one gets a palette of 256 colours, index 0 black.
    static std::unique_ptr<TBitmap> Picture(int w, int h, TPixelFormat format)
    {
        auto b = std::make_unique<TBitmap>(w, h, format);
        if (format == pf8bit) {
            TPalette palette;
            for (int i = 0; i < 256; ++i)
                palette.SetEntry(i, i == 0 ? clBlack : RGB(static_cast<std::uint8_t>(i), 0x40, static_cast<std::uint8_t>(255 - i)));
            b->SetPalette(palette);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b->SetPixel(x, y, Colour(x, y));
        return b;
    }
    static TColor Colour(int x, int y) { return RGB(static_cast<std::uint8_t>(1 + (x + 7 * y) % 200), 0x40, static_cast<std::uint8_t>(254 - (x + 7 * y) % 200)); }

    HeadlessBackend backend{{ScreenW, ScreenH}};
    std::unique_ptr<TApplication> app;
};

// The numbers TRandom gives after RandSeed(Seed), so a test can say what a
// seeded saver will draw.
inline std::vector<int> RandomDraws(std::uint64_t seed, std::initializer_list<int> ranges)
{
    TRandom::RandSeed(seed);
    std::vector<int> draws;
    for (int range : ranges)
        draws.push_back(TRandom::Random(range));
    TRandom::RandSeed(seed);
    return draws;
}
