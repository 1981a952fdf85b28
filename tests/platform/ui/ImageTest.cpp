/*
 * Tests TImage: its canvas creates a bitmap on demand and refuses other graphic kinds, it paints
 * its picture at its place either plain, centred or stretched, and its picture is written to and
 * read back from form files, with bad picture data rejected. The fixture puts a 4x3 image at 2,1
 * on an 8x6 black form, and Screen renders that form as rows of letters.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
// A picture of another kind than a bitmap: one colour, drawn as a 1x1 dot.
class TDot : public TGraphic {
public:
    KV_CLASS_NAME(TDot)
    bool Empty() const override { return false; }
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    void LoadFromStream(TStream&) override {}
    void SaveToStream(TStream&) const override {}
    // Draws one red pixel at x, y.
    void Draw(TCanvas& canvas, int x, int y) const override { canvas.SetPixels(x, y, clRed); }
};

class TfrmImage : public TForm {
public:
    KV_CLASS_NAME(TfrmImage)
    using TForm::TForm;
};

class ImageTest : public ::testing::Test {
protected:
    ImageTest()
    {
        form = new TfrmImage(&app);
        form->SetBounds(0, 0, 8, 6);
        form->SetColor(clBlack);
        image = new TImage(form);
        image->SetParent(form);
        // The image covers form columns 2 to 5 and rows 1 to 3.
        image->SetBounds(2, 1, 4, 3);
    }

    // A 2x2 bitmap: red, green / blue, white.
    static std::unique_ptr<TBitmap> Checker()
    {
        auto b = std::make_unique<TBitmap>(2, 2);
        b->SetPixel(0, 0, clRed);
        b->SetPixel(1, 0, clLime);
        b->SetPixel(0, 1, clBlue);
        b->SetPixel(1, 1, clWhite);
        return b;
    }

    // The form's pixels as rows of one letter each: K black, R red, G green,
    // B blue, W white, ? anything else.
    std::vector<std::string> Screen()
    {
        // Showing and flushing repaints the surface before its pixels are read.
        form->Show();
        backend.Flush();
        std::vector<std::string> rows;
        for (int y = 0; y < form->Surface().Height(); ++y) {
            std::string row;
            for (int x = 0; x < form->Surface().Width(); ++x) {
                const TColor c = form->Surface().Pixel(x, y);
                row += c == clBlack ? 'K' : c == clRed ? 'R' : c == clLime ? 'G' : c == clBlue ? 'B' : c == clWhite ? 'W' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    HeadlessBackend backend;
    TApplication app{backend};
    TfrmImage* form;
    TImage* image;
};
} // namespace

TEST_F(ImageTest, CanvasOfAnEmptyPictureIsANewBitmapOfTheControlsSize)
{
    // With an empty picture, Canvas creates a bitmap the size of the control (4x3) and returns
    // that bitmap's canvas.
    TCanvas& canvas = image->Canvas();
    auto* bitmap = dynamic_cast<TBitmap*>(image->Picture().Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(&canvas, &bitmap->Canvas());
    EXPECT_EQ(bitmap->Width(), 4);
    EXPECT_EQ(bitmap->Height(), 3);
    EXPECT_EQ(&image->Canvas(), &canvas); // a second call keeps it
}

TEST_F(ImageTest, CanvasOfAnotherKindOfPictureFails)
{
    image->Picture().SetGraphic(std::make_unique<TDot>());
    try {
        // Canvas throws when the picture holds a non-bitmap graphic and leaves that graphic in
        // place.
        image->Canvas();
        FAIL() << "expected EInvalidOperation";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Can only modify an image if it contains a bitmap");
    }
    EXPECT_NE(dynamic_cast<TDot*>(image->Picture().Graphic()), nullptr);
    // Asking for the bitmap itself replaces the other graphic.
    EXPECT_TRUE(image->Picture().Bitmap().Empty());
}

TEST_F(ImageTest, PaintsThePictureAtItsPlaceCentredOrStretched)
{
    image->Picture().SetGraphic(Checker());
    // Uncentred, the 2x2 picture sits at the image's top-left corner, form pixel 2,1.
    EXPECT_EQ(Screen(), (std::vector<std::string>{"KKKKKKKK", "KKRGKKKK", "KKBWKKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKKK"}));
    image->SetCenter(true); // a spare pixel goes to the right and bottom
    // Centring offsets by (4 - 2) / 2 = 1 column and (3 - 2) / 2 = 0 rows, so the picture moves to
    // column 3 and stays on row 1.
    EXPECT_EQ(Screen(), (std::vector<std::string>{"KKKKKKKK", "KKKRGKKK", "KKKBWKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKKK"}));
    image->SetStretch(true);
    // Stretching 2x2 to 4x3 doubles each column, while the three rows split into two from the
    // first source row and one from the second.
    EXPECT_EQ(Screen(), (std::vector<std::string>{"KKKKKKKK", "KKRRGGKK", "KKRRGGKK", "KKBBWWKK", "KKKKKKKK", "KKKKKKKK"}));
    // A picture larger than the control is cut at its edges.
    image->SetStretch(false);
    image->SetCenter(false);
    // A 1x1 control at 6,4 shows only the picture's top-left red pixel and cuts away the rest.
    image->SetBounds(6, 4, 1, 1);
    EXPECT_EQ(Screen(), (std::vector<std::string>{"KKKKKKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKRK", "KKKKKKKK"}));
}

TEST_F(ImageTest, PictureTravelsThroughAFormFile)
{
    image->SetName("imgLogo");
    form->SetName("frmImage");
    image->Picture().SetGraphic(Checker());
    const std::string text = TFormWriter().Write(*form);
    EXPECT_NE(text.find("    Picture.Data = {\n      07544269746D6170"), std::string::npos) << text; // "\7TBitmap"

    TClassRegistry classes;
    classes.Register<TImage>();
    auto copy = std::make_unique<TfrmImage>(nullptr); // a sibling could not share its name
    TFormReader(classes).Read(text, *copy);
    auto* image2 = dynamic_cast<TImage*>(copy->FindComponent("imgLogo"));
    ASSERT_NE(image2, nullptr);
    // The reader parents the image to the form it reads into and restores its bounds, 2,1 to 6,4.
    EXPECT_EQ(image2->Parent(), copy.get());
    EXPECT_EQ(image2->BoundsRect(), Rect(2, 1, 6, 4));
    auto* bitmap = dynamic_cast<TBitmap*>(image2->Picture().Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Pixel(1, 1), clWhite);
    // Writing the copy gives the same text again, so the round trip loses nothing.
    EXPECT_EQ(TFormWriter().Write(*copy), text);
}

TEST_F(ImageTest, UnknownPictureDataFailsAndKeepsThePicture)
{
    TClassRegistry classes;
    classes.Register<TImage>();
    auto* target = new TfrmImage(&app);
    // This picture data names a graphic class the reader doesn't know, and the error message
    // carries that name.
    const std::string text = "object f: TfrmImage\n  object i: TImage\n    Picture.Data = {04544963 6F}\n  end\nend\n";
    try {
        TFormReader(classes).Read(text, *target);
        FAIL() << "expected EInvalidGraphic";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Unknown picture format TIco");
    }
    // Data that stops short of a complete bitmap fails with EReadError.
    EXPECT_THROW(TFormReader(classes).Read("object f: TfrmImage\n  object i: TImage\n    Picture.Data = {07544269}\n"
                                           "  end\nend\n",
                                           *target),
                 EReadError);
    // After both failures the target owns no components, so no half-read image is kept.
    EXPECT_EQ(target->ComponentCount(), 0);
}
