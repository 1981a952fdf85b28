/*
 * Tests how a sprite form is written by TFormWriter and read back by TFormReader. The registry
 * built in the fixture lets the reader create TSprite and TSpriteBox by class name. The form's
 * handler table turns a stored event name back into a member of TfrmLogo. The tests check the
 * order and form of the sprite's written properties, that a written form reads and rewrites to the
 * same text, that About chooses the layout of stored sequence records, that a box named early is
 * set only after the sprite loads, and how the box reads its ThreeD properties.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/HandlerTable.h"
#include "platform/graphics/Palette.h"
#include "sprites/SpriteClasses.h"
#include "tests/sprites/SpriteScene.h"

namespace {
// A form with a handler for the sprite's move event.
class TfrmLogo : public TForm {
public:
    KV_CLASS_NAME(TfrmLogo)
    using TForm::TForm;

    // Forcing x to 7 makes a bound handler visible on screen: the loaded sprite is drawn at x 7
    // wherever MoveTo sends it.
    void spriteKolvaneMove(TObject*, int& x, int&) { x = 7; }

    const THandlerTable& Handlers() const override
    {
        // The table is what lets a stored "OnMove = spriteKolvaneMove" bind to this member when
        // the form is read.
        static const THandlerTable table = THandlerTable().Add("spriteKolvaneMove", &TfrmLogo::spriteKolvaneMove);
        return table;
    }
};

constexpr int LogoWidth = 198;
constexpr int LogoHeight = 116;

// The logo: 8 bits per pixel with a palette of 256 distinct colours, index 0
// black (transparent), the rest a pattern of every index.
std::unique_ptr<TBitmap> Logo()
{
    auto b = std::make_unique<TBitmap>(LogoWidth, LogoHeight, pf8bit);
    TPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetEntry(i, i == 0 ? clBlack : RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 0x33));
    b->SetPalette(palette);
    for (int y = 0; y < LogoHeight; ++y)
        for (int x = 0; x < LogoWidth; ++x)
            b->SetPixel(x, y, x < 8 && y < 8 ? clBlack : palette.Entry((x + 3 * y) % 255 + 1));
    return b;
}

class SpriteFormTest : public ::testing::Test {
protected:
    SpriteFormTest() { RegisterSpriteClasses(classes); }

    // The saver's layout: a screen-sized box with a logo sprite in it.
    TfrmLogo* MakeForm()
    {
        auto* form = new TfrmLogo(&app);
        form->SetName("frmLogo");
        form->SetBounds(0, 0, 1024, 768);
        form->SetColor(clBlack);
        auto* box = new TSpriteBox(form);
        box->SetName("sbBackground");
        box->SetParent(form);
        box->SetBounds(0, 0, 1024, 768);
        auto* sprite = new TSprite(form);
        sprite->SetName("spriteKolvane");
        sprite->FrameList()->Add(TName("kolvane"), *Logo());
        sprite->SetFrameIndex(0);
        sprite->SetSpriteBox(box);
        // The lambda does nothing. It carries the handler's name so that the writer stores OnMove
        // by name.
        sprite->OnMove = TOnMoveEvent([](TObject*, int&, int&) {}, "spriteKolvaneMove");
        return form;
    }

    std::string Write(TComponent& form) { return TFormWriter().Write(form); }

    // Loaded forms have no owner, so that they may share the name of one
    // made by MakeForm.
    std::unique_ptr<TfrmLogo> Load(const std::string& text)
    {
        auto form = std::make_unique<TfrmLogo>(nullptr);
        TFormReader(classes).Read(text, *form);
        return form;
    }

    HeadlessBackend backend;
    TApplication app{backend};
    TClassRegistry classes;
};
} // namespace

TEST_F(SpriteFormTest, TheSpriteStoresItsPropertiesInOrder)
{
    TfrmLogo* form = MakeForm();
    const std::string text = Write(*form);
    const std::string keys[] = {"  object spriteKolvane: TSprite\n    About = '1.1d'\n    Transparent = clBlack\n"
                                "    SpriteBox = sbBackground\n    HitTest = htNone\n    FrameList.Data = {\n",
                                "      010000076B6F6C76616E65", // one frame named kolvane
                                "    SequenceList.Data = {\n      0000}\n    CurrentFrame = 'kolvane'\n"
                                "    FrameIndex = 0\n    MirrorX = False\n    MirrorY = False\n"
                                "    OnMove = spriteKolvaneMove\n  end\n"};
    std::size_t at = 0;
    for (const std::string& key : keys) {
        // Each search starts after the previous match, so the keys must appear in this order and
        // not merely somewhere in the text.
        const std::size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << "missing after " << at << ":\n" << key << "\nin:\n" << text.substr(0, 4000);
        at = found + key.size();
    }
    // Plotmode is left out while it has its default and written once it is set.
    EXPECT_EQ(text.find("Plotmode"), std::string::npos);
    EXPECT_NE(text.find("    ThreeD.Enabled = False\n    ThreeD.XDis = 0\n    ThreeD.YDis = 0\n    ThreeD.ZDis = 0\n"
                        "    ThreeD.DiaF = 0\n"),
              std::string::npos);

    auto* sprite = dynamic_cast<TSprite*>(form->FindComponent("spriteKolvane"));
    sprite->SetPlotmode(TPlotMode{PlotTransparent});
    EXPECT_NE(Write(*form).find("    Plotmode = [PlotTransparent]\n"), std::string::npos);
}

TEST_F(SpriteFormTest, ALogoFormLoadsAndTheBoxPaintsIt)
{
    const std::string text = Write(*MakeForm());
    const auto form = Load(text);
    auto* box = dynamic_cast<TSpriteBox*>(form->FindComponent("sbBackground"));
    auto* sprite = dynamic_cast<TSprite*>(form->FindComponent("spriteKolvane"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->SpriteBox(), box);
    EXPECT_EQ(box->SpriteCount(), 1);
    EXPECT_EQ(sprite->FrameIndex(), 0);
    ASSERT_EQ(sprite->FrameList()->Count(), 1);
    EXPECT_EQ(sprite->GetWidth(), LogoWidth);
    EXPECT_EQ(sprite->GetHeight(), LogoHeight);
    // Writing the loaded form again gives the same text, so nothing is lost or added in the round
    // trip.
    EXPECT_EQ(Write(*form), text);

    sprite->MoveTo(100, 50); // the stored handler keeps x at 7
    sprite->Show("");
    form->Show();
    backend.Flush();
    const auto logo = Logo();
    const auto shows = [&](int left, int top) {
        // Only every third pixel of the left 400 columns is compared, and only against the logo or
        // the black form.
        for (int y = 0; y < 768; y += 3)
            for (int x = 0; x < 400; x += 3) {
                const bool inside = x >= left && y >= top && x < left + LogoWidth && y < top + LogoHeight;
                const TColor want = inside ? logo->Pixel(x - left, y - top) : clBlack;
                if (form->Surface().Pixel(x, y) != want)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
            }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(shows(7, 50));
    // The handler forces x back to 7, so only the y of 53 takes effect.
    sprite->MoveTo(0, 53);
    EXPECT_TRUE(shows(7, 53));
}

TEST_F(SpriteFormTest, TheStoredAboutTextDecidesTheSequenceRecordForm)
{
    // One sequence "Go" of one step "kolvane", DX 2, DY -3, Time 0.5: first
    // in the old 91-byte form, then in the new one with DZ 5.
    const std::string name = "02476F" + std::string(78 * 2, '0');
    const std::string step = "076B6F6C76616E65" + std::string(73 * 2, '0');
    const std::string oldData = "0100" + name + "0100" + step + "0200" + "FDFF" + "800000000000";
    const std::string newData = "0100" + name + "0100" + step + "0200" + "FDFF" + "0500" + "800000000000";
    const auto formText = [&](const std::string& about, const std::string& data) {
        return "object frmLogo: TfrmLogo\n  object spriteKolvane: TSprite\n" + about +
               "    SequenceList.Data = {\n      " + data + "}\n  end\nend\n";
    };

    struct Case {
        std::string about;
        const std::string* data;
        int dz;
    };
    const Case cases[] = {{"    About = '1.1a'\n", &oldData, 0},
                          {"    About = '1.1b'\n", &newData, 5},
                          {"", &newData, 5}}; // no About: the constructor's 1.1d
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        const auto form = Load(formText(c.about, *c.data));
        auto* sprite = dynamic_cast<TSprite*>(form->FindComponent("spriteKolvane"));
        ASSERT_EQ(sprite->SequenceList()->Count(), 1);
        const TSequence* go = sprite->SequenceList()->Items(0);
        EXPECT_EQ(go->Name(), TName("Go"));
        ASSERT_EQ(go->Count(), 1);
        EXPECT_EQ(go->Items(0)->DX(), 2);
        EXPECT_EQ(go->Items(0)->DY(), -3);
        EXPECT_EQ(go->Items(0)->DZ(), c.dz);
        EXPECT_EQ(go->Items(0)->Time().ToDouble(), 0.5);
        EXPECT_EQ(sprite->About(), "1.1d"); // whatever was stored
    }
    // Old data read as new runs out of bytes.
    EXPECT_THROW(Load(formText("", oldData)), EReadError);
}

TEST_F(SpriteFormTest, TheBoxIsSetLastWhileTheSpriteLoads)
{
    // SpriteBox stands first, yet the frame selections that follow it run on
    // a sprite without a box (they would repaint through it otherwise).
    const std::string text = Write(*MakeForm());
    std::string moved = text;
    const std::string boxLine = "    SpriteBox = sbBackground\n";
    moved.erase(moved.find(boxLine), boxLine.size());
    // The box line is moved before About, so the reader meets the box before the frame properties.
    moved.insert(moved.find("    About = "), boxLine);
    const auto form = Load(moved);
    auto* sprite = dynamic_cast<TSprite*>(form->FindComponent("spriteKolvane"));
    ASSERT_NE(sprite, nullptr);
    // The sprite still ends up in the box, although its box was named first.
    EXPECT_EQ(sprite->SpriteBox(), form->FindComponent("sbBackground"));
    // Loading without a box drew on the form: the sprite's save-under exists.
    EXPECT_NE(sprite->SaveUnder(), nullptr);
}

TEST_F(SpriteFormTest, TheBoxReadsItsThreeDSettingsIntoItsOwnObject)
{
    const auto form = Load("object frmLogo: TfrmLogo\n  object sbBackground: TSpriteBox\n"
                           "    ThreeD.Enabled = True\n    ThreeD.XDis = 320\n    ThreeD.YDis = -240\n"
                           "    ThreeD.ZDis = 300\n    ThreeD.DiaF = 150\n  end\nend\n");
    auto* box = dynamic_cast<TSpriteBox*>(form->FindComponent("sbBackground"));
    ASSERT_NE(box, nullptr);
    const TThreeD& t = box->ThreeD();
    EXPECT_TRUE(t.Enabled);
    EXPECT_EQ(t.XDis, 320);
    EXPECT_EQ(t.YDis, -240);
    EXPECT_EQ(t.ZDis, 300);
    EXPECT_EQ(t.DiaF, 150);
    // The text gives no bounds, so the box keeps the 210 its constructor sets.
    EXPECT_EQ(box->Width(), 210); // not stored: the box's default size
}
