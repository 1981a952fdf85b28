#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "sprites/Sprframe.h"
#include "sprites/SpriteBox.h"
#include "sprites/Sprite.h"

class TfrmScene : public TForm {
public:
    KV_CLASS_NAME(TfrmScene)
    using TForm::TForm;
};

// A box that records every RepaintRect before doing it.
class TRecordingBox : public TSpriteBox {
public:
    struct Call {
        TRect Rect;
        int Z;
        friend bool operator==(const Call&, const Call&) = default;
    };
    using TSpriteBox::TSpriteBox;

    void RepaintRect(const TRect& rect, int z) override
    {
        calls.push_back({rect, z});
        TSpriteBox::RepaintRect(rect, z);
    }

    std::vector<Call> calls;
};

inline void PrintTo(const TRecordingBox::Call& c, std::ostream* os)
{
    *os << "(" << c.Rect.Left << ", " << c.Rect.Top << ", " << c.Rect.Right << ", " << c.Rect.Bottom << ") z "
        << c.Z;
}

// A sprite that counts its hit tests.
class TCountingSprite : public TSprite {
public:
    using TSprite::TSprite;
    void CheckHits() override { ++hitTests; }
    int hitTests = 0;
};

// A 130 x 90 form with a 100 x 60 box at (5, 7) whose picture is a gradient
// that never holds black, red or green; sprites show a 40 x 30 frame whose
// top-left 10 x 10 pixels are black (transparent), the rest red left of x 20
// and green from there.
class SpriteScene : public ::testing::Test {
protected:
    static constexpr int BoxLeft = 5;
    static constexpr int BoxTop = 7;
    static constexpr int BoxWidth = 100;
    static constexpr int BoxHeight = 60;
    static constexpr int FrameWidth = 40;
    static constexpr int FrameHeight = 30;

    SpriteScene()
    {
        form = new TfrmScene(&app);
        form->SetBounds(0, 0, 130, 90);
        form->SetColor(clBlack);
        box = new TRecordingBox(form);
        box->SetParent(form);
        box->SetBounds(BoxLeft, BoxTop, BoxWidth, BoxHeight);
        auto picture = std::make_unique<TBitmap>(BoxWidth, BoxHeight);
        for (int y = 0; y < BoxHeight; ++y)
            for (int x = 0; x < BoxWidth; ++x)
                picture->SetPixel(x, y, Background(x, y));
        box->Picture().SetGraphic(std::move(picture));
    }

    static TColor Background(int x, int y) { return RGB(static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 3), 0x40); }

    static TColor FramePixel(int fx, int fy)
    {
        if (fx < 10 && fy < 10)
            return clBlack;
        return fx < 20 ? clRed : clLime;
    }

    static std::unique_ptr<TBitmap> FrameBitmap()
    {
        auto b = std::make_unique<TBitmap>(FrameWidth, FrameHeight);
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x)
                b->SetPixel(x, y, FramePixel(x, y));
        return b;
    }

    // A sprite of the form with the test frame, in the box unless told not.
    template <class S = TSprite>
    S* NewSprite(bool inBox = true)
    {
        auto* s = new S(form);
        s->FrameList()->Add(TName("frame"), *FrameBitmap());
        if (inBox)
            s->SetSpriteBox(box);
        return s;
    }

    void ShowForm()
    {
        form->Show();
        backend.Flush();
    }

    // What the box should show at (X, Y) with the sprites drawn in order.
    struct Placed {
        int X, Y;
        bool MirrorX = false;
    };
    static TColor Expected(int x, int y, const std::vector<Placed>& sprites,
                           const std::function<TColor(int, int)>& under = Background)
    {
        TColor c = under(x, y);
        for (const Placed& p : sprites) {
            int fx = x - p.X;
            const int fy = y - p.Y;
            if (fx < 0 || fy < 0 || fx >= FrameWidth || fy >= FrameHeight)
                continue;
            if (p.MirrorX)
                fx = FrameWidth - 1 - fx;
            if (FramePixel(fx, fy) != clBlack)
                c = FramePixel(fx, fy);
        }
        return c;
    }

    // Compares the box's area of the form surface (or the whole surface when
    // Origin is the form's) with the expectation; reports the first mismatch.
    ::testing::AssertionResult BoxShows(const std::vector<Placed>& sprites)
    {
        for (int y = 0; y < BoxHeight; ++y)
            for (int x = 0; x < BoxWidth; ++x) {
                const TColor want = Expected(x, y, sprites);
                const TColor got = form->Surface().Pixel(BoxLeft + x, BoxTop + y);
                if (got != want)
                    return ::testing::AssertionFailure() << "box pixel (" << x << ", " << y << ") is " << std::hex
                                                         << got << ", expected " << want;
            }
        return ::testing::AssertionSuccess();
    }

    HeadlessBackend backend;
    TApplication app{backend};
    TfrmScene* form;
    TRecordingBox* box;
};
