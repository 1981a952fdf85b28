/*
 * Drives the settings dialog TfrmAbout on a headless backend: its stored form, layout and tab
 * order, its painting of the logo, how the stored choice sets the radio buttons, path and OK, how
 * picks through the file dialog are checked, and what OK, Cancel and the password button do to
 * kolvane.txt and the application. Clicks, keys, file-dialog answers and modal scripts go through
 * the backend, which also records the message boxes and file dialogs the checks read. Tests with a
 * table of cases restart the application per case; the last test runs the dialog in a child with a
 * read-only settings directory.
 */
#include "saver/Kolvabou.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <functional>
#include <vector>

#include "platform/classes/FormWriter.h"
#include "platform/classes/Streams.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/RadioButton.h"
#include "saver/EmbeddedFiles.h"
#include "saver/Kolvchgp.h"
#include "saver/saverutil.h"
#include "sprites/Spriteob.h"
#include "tests/saver/SaverFixture.h"
#include "tests/saver/SettingsFailure.h"

namespace {

// The warning shown for every rejected pick; in Dutch it allows only bitmaps of 256 colours or
// fewer, and it is compared whole.
const char* const BadFormat =
    "De geselecteerde bitmap heeft een onjuist formaat. Alleen bitmaps van 256 kleuren of minder zijn toegestaan.";

class AboutTest : public SaverFixture {
protected:
    // Both pictures are 20 x 10 and written into root_, the parent of the settings home; the 8-bit
    // one is accepted when picked, the 24-bit one rejected.
    void SetUp() override
    {
        SaverFixture::SetUp();
        own8 = (root_ / "own8.bmp").string();
        own24 = (root_ / "own24.bmp").string();
        Picture(20, 10, pf8bit)->SaveToFile(own8);
        Picture(20, 10, pf24bit)->SaveToFile(own24);
    }
    void TearDown() override
    {
        // The global form pointers are cleared before the application destroys the forms, so none
        // is left pointing at a freed form.
        frmAbout = nullptr;
        frmChangePassword = nullptr;
        SaverFixture::TearDown();
    }
    // The forms of settings mode, the dialog shown as the program shows it.
    TfrmAbout& Open()
    {
        // Both forms are created as settings mode creates them; the password button shows
        // frmChangePassword modally.
        app->CreateForm(frmAbout);
        app->CreateForm(frmChangePassword);
        frmAbout->Show();
        return *frmAbout;
    }
    void Settings(bool useUserImage, const std::string& path)
    {
        // Writes both keys, 1 or 0 for the choice and the path as given, even when it is empty.
        WriteSettings(std::string("UseUserImage=") + (useUserImage ? "1" : "0") + "\nUserImage=" + path + "\n");
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : backend.MessageBoxes())
            texts.push_back(box.Text);
        return texts;
    }
    // Picks Path in the file dialog through the Select button.
    void Select(TfrmAbout& d, const std::optional<std::string>& path)
    {
        // An empty optional answers the file dialog as cancelled.
        backend.QueueFileDialogAnswer(path);
        ASSERT_TRUE(backend.Click(d, "butSelect"));
    }
    // The path box and the Select button are enabled together exactly when the own picture is
    // chosen.
    static void ExpectOwnPathUsable(const TfrmAbout& d, bool usable)
    {
        EXPECT_EQ(d.txtEigen->Enabled(), usable);
        EXPECT_EQ(d.butSelect->Enabled(), usable);
    }

    std::string own8;
    std::string own24;
};

TEST_F(AboutTest, TheStoredDialogIsBlackWithTheBrandThePictureChoiceAndItsButtonsInTabOrder)
{
    // The form as built from its resource must write back to the very text of Kolvabou.dfm.
    auto* asRead = new TfrmAbout(app.get());
    EXPECT_EQ(TFormWriter().Write(*asRead), EmbeddedFile("Kolvabou.dfm"));
    delete asRead;
    TfrmAbout& d = Open();
    EXPECT_EQ(d.Caption(), "Instellingen");
    EXPECT_EQ(d.BorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_EQ(d.BorderIcons(), 0);
    EXPECT_EQ(d.ClientWidth(), 473);
    EXPECT_EQ(d.ClientHeight(), 401);
    EXPECT_EQ(d.Position(), TPosition::poScreenCenter);
    EXPECT_EQ(d.Color(), clBlack);

    auto& title = *dynamic_cast<TLabel*>(d.FindComponent("Label1"));
    EXPECT_EQ(title.Caption(), "Kolvane Screensaver");
    EXPECT_EQ(title.Font().Color(), clWhite);
    EXPECT_EQ(title.Font().Style(), fsBold);
    EXPECT_EQ(title.Font().Height(), -16);
    EXPECT_EQ(title.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(title.Alignment(), TAlignment::taCenter);
    EXPECT_EQ(title.Width(), 225);
    EXPECT_TRUE(title.Transparent());
    // The contact block: white lines in the right-hand column below the
    // title, clear of the logo and inside the dialog.
    int contactLines = 0;
    // Every label other than the title counts as a contact line and must lie below the title,
    // right of the logo's 8 + 198 columns and within the 473-pixel client width.
    for (int i = 0; i < d.ControlCount(); ++i) {
        auto* label = dynamic_cast<TLabel*>(d.Controls(i));
        if (!label || label == &title)
            continue;
        ++contactLines;
        EXPECT_EQ(label->Font().Color(), clWhite) << label->Name();
        EXPECT_GE(label->Top(), title.Top() + title.Height()) << label->Name();
        EXPECT_GE(label->Left(), 8 + 198) << label->Name();
        EXPECT_LE(label->Left() + label->Width(), 473) << label->Name();
        EXPECT_FALSE(label->Caption().empty());
    }
    EXPECT_GE(contactLines, 4);

    auto& group = *dynamic_cast<TGroupBox*>(d.FindComponent("GroupBox1"));
    EXPECT_EQ(group.Caption(), "Plaatje");
    EXPECT_EQ(group.Color(), clBlack);
    EXPECT_EQ(group.Font().Color(), clWhite);
    for (TControl* c : std::initializer_list<TControl*>{d.radioDefault, d.radioEigen, d.txtEigen, d.butSelect})
        EXPECT_EQ(c->Parent(), &group) << c->Name();
    EXPECT_EQ(d.radioDefault->Caption(), "&Standaard plaatje");
    EXPECT_EQ(d.radioEigen->Caption(), "&Eigen plaatje");
    EXPECT_TRUE(d.txtEigen->ReadOnly());
    EXPECT_EQ(d.txtEigen->Color(), clBlack);
    EXPECT_EQ(d.butSelect->Caption(), "Selec&teer");
    EXPECT_EQ(d.butOK->Caption(), "OK");
    EXPECT_TRUE(d.butOK->Default());
    EXPECT_EQ(d.butCancel->Caption(), "Cancel");
    EXPECT_TRUE(d.butCancel->Cancel());
    EXPECT_EQ(d.butPassword->Caption(), "&Password");

    std::vector<TWinControl*> order;
    // Labels are dropped from the list before comparing, so only the group box, its four controls
    // and the three buttons are checked.
    d.GetTabOrderList(order);
    std::vector<std::string> names;
    for (TWinControl* c : order)
        if (!dynamic_cast<TLabel*>(c))
            names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"GroupBox1", "radioDefault", "radioEigen", "txtEigen", "butSelect",
                                               "butOK", "butCancel", "butPassword"}));

    EXPECT_EQ(d.OpenDialog1->DefaultExt(), "bmp");
    EXPECT_EQ(d.OpenDialog1->Filter(), "Bitmap Files (*.bmp)|*.bmp");
    EXPECT_TRUE(d.OpenDialog1->Options() & ofFileMustExist);
    EXPECT_TRUE(d.OpenDialog1->Options() & ofHideReadOnly);

    // The logo draws on the dialog itself, from the logo's BMP in forms/.
    EXPECT_EQ(d.spriteLogo->SpriteBox(), nullptr);
    // Black is the logo's transparent colour and the sprite takes no mouse hits; it has one frame,
    // named kolvane, and no sequences.
    EXPECT_EQ(d.spriteLogo->Transparent(), clBlack);
    EXPECT_EQ(d.spriteLogo->HitTest(), THitTest::htNone);
    EXPECT_EQ(d.spriteLogo->CurrentFrame().Text(), "kolvane");
    EXPECT_EQ(d.spriteLogo->SequenceList()->Count(), 0);
    // The stored frame list must match, byte for byte, one built now from forms/kolvane-logo.bmp
    // with black transparency.
    TBitmap logo;
    logo.LoadFromFile(std::string(KOLVANE_FORMS_DIR) + "/kolvane-logo.bmp");
    TFrameList built(clBlack);
    built.Add(TName("kolvane"), logo);
    TMemoryStream want;
    built.WriteData(want);
    TMemoryStream stored;
    d.spriteLogo->FrameList()->WriteData(stored);
    EXPECT_EQ(stored.Bytes(), want.Bytes()) << "run forms/make-artwork.sh with the spritetool";
}

TEST_F(AboutTest, EveryPaintDrawsTheLogoAtTheTopLeftOnBlack)
{
    TfrmAbout& d = Open();
    TBitmap logo;
    logo.LoadFromFile(std::string(KOLVANE_FORMS_DIR) + "/kolvane-logo.bmp");
    // A full repaint, then one of a rectangle across the logo's corner.
    const TRect repaints[] = {d.ClientRect(), Rect(150, 100, 300, 250)};
    // The second pass repaints only 150,100 to 300,250, which crosses the logo's bottom-right
    // corner at 206,124, so a partial repaint must still leave the whole picture right.
    for (int paint = 0; paint < 2; ++paint) {
        d.InvalidateRect(repaints[paint]);
        backend.Flush();
        const TBitmap& surface = d.Surface();
        int logoPixels = 0;
        for (int y = 0; y < d.ClientHeight(); y += 1)
            for (int x = 0; x < d.ClientWidth(); x += 1) {
                // The logo sits at (8, 8) and spans 198 x 116, so surface pixel (10, 9) must equal
                // logo pixel (2, 1); everything outside it is black.
                const bool inLogo = x >= 8 && y >= 8 && x < 8 + 198 && y < 8 + 116;
                const TColor want = inLogo ? logo.Pixel(x - 8, y - 8) : clBlack;
                ASSERT_EQ(surface.Pixel(x, y), want) << paint << ": " << x << "," << y;
                logoPixels += inLogo && want != clBlack;
            }
        // Over 1000 non-black logo pixels, so an all-black surface cannot pass.
        EXPECT_GT(logoPixels, 1000);
    }
}

TEST_F(AboutTest, TheStoredChoiceSetsTheButtonsThePathAndOK)
{
    struct Case {
        const char* what;
        std::function<void()> settings;
        bool own;
        std::string path;
        bool ok;
    };
    // A remembered path is shown either way, but only with the own picture chosen does a missing
    // path, an empty one or a folder turn OK off; a stored 24-bit picture still leaves OK on.
    const Case cases[] = {
        {"no settings file", [] {}, false, "", true},
        {"built-in, a path remembered", [&] { Settings(false, own24); }, false, own24, true},
        {"built-in, a missing path", [&] { Settings(false, "/nowhere.bmp"); }, false, "/nowhere.bmp", true},
        {"own picture", [&] { Settings(true, own8); }, true, own8, true},
        {"own picture, 24 bits", [&] { Settings(true, own24); }, true, own24, true},
        {"own picture, missing", [&] { Settings(true, "/nowhere.bmp"); }, true, "/nowhere.bmp", false},
        {"own picture, no path", [&] { Settings(true, ""); }, true, "", false},
        {"own picture, a folder", [&] { Settings(true, root_.string()); }, true, root_.string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with its own settings file, or none, and a fresh application so nothing
        // carries over from the case before.
        std::filesystem::remove(PathOf("kolvane.txt"));
        c.settings();
        RestartApplication();
        TfrmAbout& d = Open();
        EXPECT_EQ(d.radioEigen->Checked(), c.own);
        EXPECT_EQ(d.radioDefault->Checked(), !c.own);
        ExpectOwnPathUsable(d, c.own);
        EXPECT_EQ(d.txtEigen->Text(), c.path);
        EXPECT_EQ(d.butOK->Enabled(), c.ok);
    }
}

TEST_F(AboutTest, ChoosingTheOwnPictureWantsAnExistingFileAndSwitchingBackAnyPath)
{
    TfrmAbout& d = Open();
    // Choosing the own picture with no path yet enables the path controls but not OK.
    ASSERT_TRUE(backend.Click(d, "radioEigen"));
    ExpectOwnPathUsable(d, true);
    EXPECT_FALSE(d.butOK->Enabled());

    Select(d, std::nullopt); // cancelled: nothing changes
    EXPECT_EQ(d.txtEigen->Text(), "");
    EXPECT_FALSE(d.butOK->Enabled());

    // A good 8-bit pick fills the path, enables OK and shows no message.
    Select(d, own8);
    EXPECT_EQ(d.txtEigen->Text(), own8);
    EXPECT_TRUE(d.butOK->Enabled());
    EXPECT_TRUE(backend.MessageBoxes().empty());

    // The dialog starts with the current name while that file exists.
    Select(d, std::nullopt);
    std::filesystem::remove(own8);
    Select(d, std::nullopt);
    // Four dialogs: the cancelled one, the one that picked own8 (opened with an empty name), one
    // opened with own8 while it still existed, and one opened empty after own8 was removed.
    ASSERT_EQ(backend.FileDialogs().size(), 4u);
    EXPECT_EQ(backend.FileDialogs()[1].FileName, "");
    EXPECT_EQ(backend.FileDialogs()[2].FileName, own8);
    EXPECT_EQ(backend.FileDialogs()[3].FileName, "");
    for (const TOpenDialogOptions& o : backend.FileDialogs()) {
        EXPECT_EQ(o.Filter, "Bitmap Files (*.bmp)|*.bmp");
        EXPECT_EQ(o.DefaultExt, "bmp");
        EXPECT_TRUE(o.FileMustExist);
        EXPECT_TRUE(o.HideReadOnly);
    }

    // Back on the built-in picture OK comes on whatever the path, and the path text is kept.
    ASSERT_TRUE(backend.Click(d, "radioDefault"));
    ExpectOwnPathUsable(d, false);
    EXPECT_TRUE(d.butOK->Enabled());
    EXPECT_EQ(d.txtEigen->Text(), own8);
    ASSERT_TRUE(backend.Click(d, "radioEigen"));
    EXPECT_FALSE(d.butOK->Enabled()) << "the file is gone";
}

TEST_F(AboutTest, ARejectedPictureIsReportedKeepsItsNameAndLeavesOKAsItWas)
{
    // The text file is written as ../notes.bmp from the home, which is root_/notes.bmp.
    const std::string text = (root_ / "notes.bmp").string();
    const std::string fifo = (root_ / "pipe.bmp").string();
    WriteFile("../notes.bmp", "not a bitmap at all, but long enough for the headers to be read in full");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string before; // the path chosen first, or empty
        std::string pick;
    };
    // Each case optionally picks own8 first, so OK is off or on, then picks a rejected file; the
    // name goes into the box, OK keeps its earlier state and one warning box appears.
    const Case cases[] = {
        {"24 bits, OK off", "", own24},      {"24 bits, OK on", own8, own24},
        {"a text file, OK off", "", text},   {"a text file, OK on", own8, text},
        {"a pipe, OK on", own8, fifo},       {"a name that went, OK on", own8, (root_ / "gone.bmp").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(PathOf("kolvane.txt"));
        RestartApplication();
        TfrmAbout& d = Open();
        ASSERT_TRUE(backend.Click(d, "radioEigen"));
        if (!c.before.empty())
            Select(d, c.before);
        const bool okBefore = d.butOK->Enabled();
        const std::size_t boxes = backend.MessageBoxes().size();
        Select(d, c.pick);
        EXPECT_EQ(d.txtEigen->Text(), c.pick);
        EXPECT_EQ(d.butOK->Enabled(), okBefore);
        ASSERT_EQ(backend.MessageBoxes().size(), boxes + 1);
        const auto& box = backend.MessageBoxes().back();
        EXPECT_EQ(box.Text, BadFormat);
        EXPECT_EQ(box.Caption, "Fout");
        EXPECT_EQ(box.Icon(), MB_ICONWARNING);
    }
}

TEST_F(AboutTest, OKSavesTheChoiceAndThePathAndEndsTheProgram)
{
    struct Case {
        const char* what;
        std::string pick;
        const char* radio;
        bool own;
    };
    // The second case picks the rejected 24-bit file, then returns to the built-in picture; the
    // rejected name is still saved as the path, with UseUserImage 0.
    const Case cases[] = {
        {"own picture", own8, "radioEigen", true},
        {"built-in after a rejected pick, the path kept", own24, "radioDefault", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A PWD line is written first to show that OK saves only the picture keys and keeps it.
        WriteSettings("PWD=kept\n");
        RestartApplication();
        TfrmAbout& d = Open();
        ASSERT_TRUE(backend.Click(d, "radioEigen"));
        Select(d, c.pick);
        ASSERT_TRUE(backend.Click(d, c.radio));
        EXPECT_TRUE(d.butOK->Enabled());
        // Return presses the default button, OK.
        ASSERT_TRUE(backend.KeyDown(d, VK_RETURN));
        EXPECT_TRUE(Application->Terminated());
        // The default is the opposite of the expected value, so a missing key fails the check.
        EXPECT_EQ(ReadSettingBool("UseUserImage", !c.own), c.own);
        EXPECT_EQ(ReadSettingText("UserImage", ""), c.pick);
        EXPECT_EQ(ReadSettingText("PWD", ""), "kept");
    }
}

TEST_F(AboutTest, CancelLeavesTheSettingsFileAsThePasswordDialogLeftIt)
{
    Settings(true, own8);
    const std::string untouched = ReadFile("kolvane.txt");
    struct Case {
        const char* what;
        bool changePassword;
    };
    for (const Case& c : {Case{"cancel at once", false}, Case{"cancel after a password change", true}}) {
        SCOPED_TRACE(c.what);
        // The file is restored each round, since a password change rewrites it.
        WriteFile("kolvane.txt", untouched);
        RestartApplication();
        TfrmAbout& d = Open();
        ASSERT_TRUE(backend.Click(d, "radioDefault"));
        if (c.changePassword) {
            // When the password dialog opens modally, the script types the same new password twice
            // and presses its OK.
            backend.QueueModalScript([&](TForm& f) {
                auto& p = dynamic_cast<TfrmChangePassword&>(f);
                p.txtNew1->SetText("Nieuw");
                p.txtNew2->SetText("Nieuw");
                backend.Click(f, "butOK");
            });
            ASSERT_TRUE(backend.Click(d, "butPassword"));
            EXPECT_FALSE(frmChangePassword->Visible());
        }
        const std::string afterPassword = ReadFile("kolvane.txt");
        // The password dialog writes the file at once, so it changes only in the second case.
        EXPECT_EQ(afterPassword == untouched, !c.changePassword);
        ASSERT_TRUE(backend.KeyDown(d, VK_ESCAPE));
        EXPECT_TRUE(Application->Terminated());
        // Escape cancels the settings dialog, which ends the program without writing anything
        // more.
        EXPECT_EQ(ReadFile("kolvane.txt"), afterPassword);
        EXPECT_EQ(PasswordMatches(ReadSettingText("PWD", ""), "Nieuw"), c.changePassword);
    }
}

TEST_F(AboutTest, ThePasswordButtonOpensTheChangePasswordDialogAsOftenAsWanted)
{
    TfrmAbout& d = Open();
    for (int i = 0; i < 2; ++i) {
        backend.QueueModalScript([&](TForm& f) {
            EXPECT_EQ(&f, frmChangePassword);
            EXPECT_TRUE(frmChangePassword->ShownModal);
            // While the password dialog is modal the settings dialog takes no input.
            EXPECT_FALSE(d.AcceptsInput());
            backend.KeyDown(f, VK_ESCAPE);
        });
        ASSERT_TRUE(backend.Click(d, "butPassword"));
    }
    const std::string unchanged = "Uw password is niet veranderd.";
    // Each Escape leaves one box saying, in Dutch, that the password was not changed.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{unchanged, unchanged}));
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(d.AcceptsInput());
}

TEST_F(AboutTest, AFailedWriteIsReportedAndTheDialogStaysOpen)
{
    Settings(false, "");
    const std::string before = ReadFile("kolvane.txt");
    const std::string file = PathOf("kolvane.txt").string();
    // The scenario runs in a child whose settings directory is read-only and returns 1, 2 or 3 to
    // name the check that failed; opening the dialog, the clicks and the reads all happen inside
    // it.
    ExpectWithReadOnlySettings(home_, [&] {
        TfrmAbout& d = Open();
        backend.Click(d, "radioEigen");
        backend.QueueFileDialogAnswer(own8);
        backend.Click(d, "butSelect");
        backend.Click(d, "butOK");
        if (Application->Terminated())
            return 1;
        // The only message names the full path of kolvane.txt.
        if (BoxTexts() != std::vector<std::string>{"Unable to write to " + file})
            return 2;
        if (!d.AcceptsInput() || d.txtEigen->Text() != own8 || !d.radioEigen->Checked())
            return 3;
        return 0;
    });
    // Back in this process the file still holds what it had before the child ran.
    EXPECT_EQ(ReadFile("kolvane.txt"), before);
}

} // namespace
