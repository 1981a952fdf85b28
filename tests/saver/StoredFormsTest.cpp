#include <gtest/gtest.h>

#include <string>

#include "platform/classes/FormWriter.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Palette.h"
#include "saver/EmbeddedFiles.h"
#include "saver/Kolvgetp.h"
#include "saver/Kolvmain.h"
#include "sprites/Spritbox.h"
#include "sprites/Spriteob.h"
#include "tests/saver/SaverFixture.h"

namespace {

class StoredFormsTest : public SaverFixture {};

std::string FormsFile(const std::string& name)
{
    return std::string(KOLVANE_FORMS_DIR) + "/" + name;
}

// The form files are the program's: every one loads, and reads back as the
// text it is.
TEST_F(StoredFormsTest, EveryStoredFormLoadsAndWritesBackUnchanged)
{
    auto* saver = new TfrmScreensaver(app.get());
    EXPECT_EQ(TFormWriter().Write(*saver), EmbeddedFile("Kolvmain.dfm"));
    auto* prompt = new TfrmPassword(app.get());
    EXPECT_EQ(TFormWriter().Write(*prompt), EmbeddedFile("Kolvgetp.dfm"));
    EXPECT_TRUE(EmbeddedFile("nothing.dfm").empty());
}

// The pictures in the saver's form are those of the BMP files in forms/,
// which make-artwork.sh draws: the logo's frame-list block byte for byte as
// the kit builds it from the BMP, the background pixel for pixel.
TEST_F(StoredFormsTest, TheSaverFormHoldsTheArtworkOfFormsBmpFiles)
{
    auto* saver = new TfrmScreensaver(app.get());
    TBitmap logo;
    logo.LoadFromFile(FormsFile("kolvane-logo.bmp"));
    EXPECT_EQ(logo.Width(), 198);
    EXPECT_EQ(logo.Height(), 116);
    EXPECT_EQ(logo.PixelFormat(), pf8bit);
    TFrameList built(clBlack);
    built.Add(TName("kolvane"), logo);
    TMemoryStream want;
    built.WriteData(want);
    TMemoryStream stored;
    saver->spriteKolvane->FrameList()->WriteData(stored);
    EXPECT_EQ(stored.Bytes(), want.Bytes()) << "run forms/make-artwork.sh with the spritetool";

    TBitmap background;
    background.LoadFromFile(FormsFile("kolvane-background.bmp"));
    const TBitmap& storedBackground = saver->sbBackground->Picture().Bitmap();
    ASSERT_EQ(storedBackground.Width(), 198);
    ASSERT_EQ(storedBackground.Height(), 116);
    EXPECT_EQ(storedBackground.PixelFormat(), pf8bit);
    ASSERT_NE(storedBackground.Palette(), nullptr);
    EXPECT_EQ(storedBackground.Palette()->Count(), 256);
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 198; ++x)
            ASSERT_EQ(storedBackground.Pixel(x, y), background.Pixel(x, y)) << x << "," << y;

    // The logo is a bright mark on black: black all round its edge, and
    // plenty of bright pixels inside.
    int bright = 0;
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 198; ++x) {
            const TColor c = logo.Pixel(x, y);
            if (x == 0 || y == 0 || x == 197 || y == 115) {
                ASSERT_EQ(c, clBlack) << x << "," << y;
            }
            bright += GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 160;
        }
    EXPECT_GT(bright, 198 * 116 / 10);

    TBitmap icon;
    icon.LoadFromFile(FormsFile("kolvane-icon.bmp"));
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
}

} // namespace
