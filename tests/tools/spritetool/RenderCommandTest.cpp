/*
 * Checks the round trip of a frame list through a form and the rendering of a sprite box. FormText
 * builds a form in a headless application and writes it out as text. The test then builds a frame
 * list block from frame A and puts it into the form with "form set". It takes the block out again
 * with "form get" and renders the box. Only the text outside the FrameList.Data block is compared,
 * so set must change nothing else.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/FormWriter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "sprites/Sprframe.h"
#include "sprites/Spritbox.h"
#include "sprites/Spriteob.h"
#include "tests/tools/spritetool/SpritetoolFixture.h"

namespace {
class TfrmTool : public TForm {
public:
    KV_CLASS_NAME(TfrmTool)
    using TForm::TForm;
};

constexpr int BoxLeft = 5;
constexpr int BoxTop = 4;
constexpr int BoxWidth = 40;
constexpr int BoxHeight = 30;

std::unique_ptr<TBitmap> Background()
{
    // Red grows as 6 * x and green as 8 * y; at the far corner (39, 29) that is 234 and 232, so no
    // channel wraps and no two pixels are alike.
    auto b = std::make_unique<TBitmap>(BoxWidth, BoxHeight, pf32bit);
    for (int y = 0; y < BoxHeight; ++y)
        for (int x = 0; x < BoxWidth; ++x)
            b->SetPixel(x, y, RGB(static_cast<std::uint8_t>(6 * x), static_cast<std::uint8_t>(8 * y), 77));
    return b;
}

// A blue form with a box that stands off its corner, a background picture,
// a sprite in the box showing a one-pixel stand-in for frame "a" (the form
// stores the current frame by name), and a handler of the form's own.
std::string FormText()
{
    HeadlessBackend backend;
    TApplication app(backend);
    TfrmTool form(nullptr);
    form.SetName("frmTool");
    form.SetBounds(0, 0, 60, 50);
    form.SetColor(RGB(0, 0, 255));
    form.OnCreate = TNotifyEvent([](TObject*) {}, "FormCreate");
    auto* box = new TSpriteBox(&form);
    box->SetName("sbBack");
    box->SetParent(&form);
    box->SetBounds(BoxLeft, BoxTop, BoxWidth, BoxHeight);
    box->Picture().Bitmap().Assign(*Background());
    auto* sprite = new TSprite(&form);
    sprite->SetName("spriteLogo");
    sprite->FrameList()->Add(TName("a"), TBitmap(1, 1, pf32bit));
    // Index 0 is frame "a", the only frame in the list.
    sprite->SetFrameIndex(0);
    sprite->SetSpriteBox(box);
    return TFormWriter().Write(form);
}

// The text outside the FrameList.Data block.
std::pair<std::string, std::string> AroundBlock(const std::string& text)
{
    const std::size_t start = text.find("FrameList.Data = {");
    // The first '}' after the opening ends the block, so the second string starts just past it.
    const std::size_t end = text.find('}', start);
    return {text.substr(0, start), text.substr(end + 1)};
}
} // namespace

using RenderCommandTest = SpritetoolTest;

TEST_F(RenderCommandTest, AFrameListPutIntoAFormComesBackAndRenders)
{
    const std::string original = FormText();
    WriteText("form.txt", original);
    SaveBmp("a.bmp", *FrameA());
    ASSERT_EQ(Run({"framelist", "build", "-o", "list.dat", "a=a.bmp"}).Status, 0);

    const TToolRun set = Run({"form", "set", "form.txt", "spriteLogo.FrameList.Data", "list.dat"});
    ASSERT_EQ(set.Status, 0) << set.Err;
    EXPECT_EQ(set.Out, "");
    const std::string changed = ReadText("form.txt");
    EXPECT_NE(changed, original);
    // Equal pairs prove the set replaced only the data block.
    EXPECT_EQ(AroundBlock(changed), AroundBlock(original));

    const TToolRun get = Run({"form", "get", "form.txt", "spriteLogo.FrameList.Data", "-o", "back.dat"});
    ASSERT_EQ(get.Status, 0) << get.Err;
    // The block comes back byte for byte as it was built.
    EXPECT_EQ(ReadBytes("back.dat"), ReadBytes("list.dat"));

    const TToolRun render = Run({"render", "form.txt", "sbBack", "-o", "box.bmp"});
    ASSERT_EQ(render.Status, 0) << render.Err;
    TBitmap box;
    box.LoadFromFile(Path("box.bmp"));
    EXPECT_EQ(box.PixelFormat(), pf32bit);
    // Frame a at the box's corner, its black pixels showing the background.
    auto expected = Background();
    const auto frame = FrameA();
    for (int y = 0; y < frame->Height(); ++y)
        for (int x = 0; x < frame->Width(); ++x)
            if (frame->Pixel(x, y) != clBlack)
                expected->SetPixel(x, y, frame->Pixel(x, y));
    EXPECT_TRUE(SamePixels(box, *expected));
}
