/*
 * Tests the change-password dialog: its stored layout, how the old-password edit opens or closes
 * the two new-password edits, when OK is usable, what OK, Cancel and Escape store and report, and
 * how a failed settings write is reported. Each test makes the dialog through the fixture's
 * application. It drives the dialog either by setting edit texts directly or by queuing a script
 * that the backend runs once the dialog is modal. It then checks the settings file and the message
 * boxes the backend recorded. Settings are written and the application restarted before the dialog
 * is created, because the dialog's Password is checked right after creation and must reflect the
 * file.
 */
#include "saver/Kolvchgp.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/classes/FormWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "saver/EmbeddedFiles.h"
#include "saver/saverutil.h"
#include "tests/saver/SaverFixture.h"
#include "tests/saver/SettingsFailure.h"

namespace {

// Fixture helpers for making, running and checking the dialog; the settings file they touch is
// kolvane.txt under the fixture's home.
class ChangePasswordTest : public SaverFixture {
protected:
    // The application creates the form into the global frmChangePassword, and the reference
    // returned is to that form; TearDown only clears the pointer and does not delete the form.
    TfrmChangePassword& Create()
    {
        app->CreateForm(frmChangePassword);
        return *frmChangePassword;
    }
    void TearDown() override
    {
        // Cleared before the base teardown so no later test can reach this test's dialog through
        // the global.
        frmChangePassword = nullptr;
        SaverFixture::TearDown();
    }
    // Runs the dialog modally with Script as the user's part.
    int RunModal(TfrmChangePassword& d, std::function<void(TfrmChangePassword&)> script)
    {
        // The script must be queued before ExecuteModal starts, since the backend runs it from
        // inside the modal loop; the cast holds because the form handed back is this dialog. The
        // script has to end the loop itself, by a button, a key or a modal result.
        backend.QueueModalScript([script](TForm& form) { script(dynamic_cast<TfrmChangePassword&>(form)); });
        return d.ExecuteModal();
    }
    // Only HashPassword's digest reaches the file, as the dialog itself stores it, so tests never
    // put the plain text on disk.
    void StorePassword(const std::string& password) { WriteSettings("PWD=" + HashPassword(password) + "\n"); }
    // Texts of every message box the backend has recorded so far, oldest first, so a whole
    // sequence can be compared at once.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : backend.MessageBoxes())
            texts.push_back(box.Text);
        return texts;
    }
    // Open means both new edits are enabled and window-coloured; closed means disabled and silver.
    // The old edit is not checked here. The edit's name goes into each failure message to tell the
    // two apart.
    static void ExpectOpen(const TfrmChangePassword& d, bool open)
    {
        for (const TEdit* edit : {d.txtNew1, d.txtNew2}) {
            EXPECT_EQ(edit->Enabled(), open) << edit->Name();
            EXPECT_EQ(edit->Color(), open ? clWindow : clSilver) << edit->Name();
        }
    }
};

TEST_F(ChangePasswordTest, TheStoredDialogHasItsCaptionSizeAndControlsInTabOrder)
{
    // As read, before its creation handler runs.
    auto* asRead = new TfrmChangePassword(app.get());
    // Writing the not-yet-initialised form back out must equal the embedded form file character
    // for character, so any change to the stored layout shows up as a text difference.
    EXPECT_EQ(TFormWriter().Write(*asRead), EmbeddedFile("Kolvchgp.dfm"));
    delete asRead;
    // From here on the dialog is the one made through the application, after its creation handler
    // has run.
    TfrmChangePassword& d = Create();
    EXPECT_EQ(d.Caption(), "Verander Password");
    EXPECT_EQ(d.BorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_EQ(d.BorderIcons(), 0);
    EXPECT_EQ(d.ClientWidth(), 281);
    EXPECT_EQ(d.ClientHeight(), 121);
    EXPECT_EQ(d.Position(), TPosition::poScreenCenter);
    EXPECT_FALSE(d.Visible());

    std::vector<TWinControl*> order;
    // Only controls with TabStop are kept below, so labels drop out and the list is exactly the
    // focus order a user meets with Tab.
    d.GetTabOrderList(order);
    std::vector<std::string> focusable;
    for (TWinControl* c : order)
        if (c->TabStop())
            focusable.push_back(c->Name());
    EXPECT_EQ(focusable, (std::vector<std::string>{"txtOld", "txtNew1", "txtNew2", "butOK", "butCancel"}));
    for (const TEdit* edit : {d.txtOld, d.txtNew1, d.txtNew2})
        EXPECT_EQ(edit->PasswordChar(), '*') << edit->Name();
    // Each label stands left of its edit, on its line.
    const std::pair<const char*, const char*> labels[] = {
        {"Oude Password:", "txtOld"}, {"Nieuwe Password:", "txtNew1"}, {"Nogmaals nieuwe password:", "txtNew2"}};
    // Each label is found by caption among the dialog's direct controls. Its right edge must not
    // pass the edit's left edge, and its top and bottom must lie within the edit's top and bottom.
    for (const auto& [caption, editName] : labels) {
        const TLabel* label = nullptr;
        for (int i = 0; i < d.ControlCount(); ++i)
            if (auto* l = dynamic_cast<TLabel*>(d.Controls(i)); l && l->Caption() == caption)
                label = l;
        // ASSERT rather than EXPECT, because the checks below dereference the label.
        ASSERT_NE(label, nullptr) << caption;
        const auto* edit = dynamic_cast<TEdit*>(d.FindComponent(editName));
        EXPECT_LE(label->Left() + label->Width(), edit->Left()) << caption;
        EXPECT_GE(label->Top(), edit->Top()) << caption;
        EXPECT_LE(label->Top() + label->Height(), edit->Top() + edit->Height()) << caption;
    }
    EXPECT_EQ(d.butOK->Caption(), "OK");
    EXPECT_TRUE(d.butOK->Default());
    EXPECT_EQ(d.butCancel->Caption(), "Cancel");
    EXPECT_TRUE(d.butCancel->Cancel());
    // Everything lies inside the client area.
    for (int i = 0; i < d.ControlCount(); ++i) {
        const TRect r = d.Controls(i)->BoundsRect();
        // 281 and 121 are the client width and height asserted above.
        EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 281 && r.Bottom <= 121) << d.Controls(i)->Name();
    }
}

// No settings file and an empty PWD both mean no password, so the new edits start open; OK is
// usable too, since two empty new edits agree. A stored digest closes them and OK.
TEST_F(ChangePasswordTest, ItOpensWithTheNewEditsUsableOnlyWithoutAPassword)
{
    struct Case {
        const char* settings;
        bool open;
    };
    const Case cases[] = {
        {nullptr, true},     // no settings file
        {"PWD=\n", true},    // an empty password
        {"", false},         // a password, written below
    };
    for (const Case& c : cases) {
        // The empty-string case stores a real digest instead of writing its text.
        if (!c.settings)
            std::filesystem::remove(PathOf("kolvane.txt"));
        else if (*c.settings)
            WriteSettings(c.settings);
        else
            StorePassword("Secret");
        // Restarting makes the new dialog read the settings just written.
        RestartApplication();
        TfrmChangePassword& d = Create();
        SCOPED_TRACE(c.settings ? c.settings : "no file");
        // Plain creation is not a modal showing.
        EXPECT_FALSE(d.ShownModal);
        EXPECT_EQ(d.Password.empty(), c.open);
        ExpectOpen(d, c.open);
        // The old-password edit stays usable in every case, so the user can always try.
        EXPECT_TRUE(d.txtOld->Enabled());
        EXPECT_EQ(d.butOK->Enabled(), c.open);
    }
}

TEST_F(ChangePasswordTest, WithoutAPasswordTypingAnOldOneClosesTheNewEditsAndOK)
{
    TfrmChangePassword& d = Create();
    // With no password stored, any non-empty old text counts as wrong: one character closes the
    // new edits, and Backspace back to empty reopens them. Focus starts on txtOld, so Type lands
    // there.
    RunModal(d, [&](TfrmChangePassword& f) {
        EXPECT_EQ(f.ActiveControl(), f.txtOld);
        backend.Type(f, "x");
        ExpectOpen(f, false);
        EXPECT_FALSE(f.butOK->Enabled());
        backend.KeyDown(f, VK_BACK);
        ExpectOpen(f, true);
        EXPECT_TRUE(f.butOK->Enabled());
        backend.Click(f, "butCancel");
    });
}

TEST_F(ChangePasswordTest, TheNewEditsOpenOnlyOnTheExactOldPassword)
{
    StorePassword("Secret");
    TfrmChangePassword& d = Create();
    struct Case {
        const char* old;
        bool open;
    };
    // Only an exact match opens the edits: a different case, a trailing space, a prefix and an
    // empty text all fail. The same dialog serves every case, so each case also shows that the
    // state follows the latest old text, even after a correct one.
    const Case cases[] = {{"Secret", true}, {"secret", false}, {"Secret ", false}, {"Secre", false}, {"", false}};
    for (const Case& c : cases) {
        d.txtOld->SetText(c.old);
        SCOPED_TRACE(c.old);
        ExpectOpen(d, c.open);
        // Both new edits are empty and so agree.
        EXPECT_EQ(d.butOK->Enabled(), c.open);
    }
}

TEST_F(ChangePasswordTest, ClosingTheNewEditsKeepsTheirTextsAndReopeningBringsThemBack)
{
    StorePassword("Secret");
    TfrmChangePassword& d = Create();
    RunModal(d, [&](TfrmChangePassword& f) {
        // Typing a new text into only one new edit leaves them disagreeing, so OK stays off until
        // the second matches.
        backend.Type(f, "Secret");
        ExpectOpen(f, true);
        backend.Click(f, "txtNew1");
        backend.Type(f, "New");
        EXPECT_FALSE(f.butOK->Enabled());
        backend.Click(f, "txtNew2");
        backend.Type(f, "New");
        EXPECT_TRUE(f.butOK->Enabled());

        // A wrong old text closes the edits but leaves their texts as they were; OK stays off even
        // though they agree. The right old text then opens both again and OK follows.
        f.txtOld->SetText("Secret!");
        ExpectOpen(f, false);
        EXPECT_EQ(f.txtNew1->Text(), "New");
        EXPECT_EQ(f.txtNew2->Text(), "New");
        EXPECT_FALSE(f.butOK->Enabled());

        f.txtOld->SetText("Secret");
        ExpectOpen(f, true);
        EXPECT_TRUE(f.butOK->Enabled());
        backend.Click(f, "butCancel");
    });
}

TEST_F(ChangePasswordTest, OKIsUsableWhileTheTwoNewTextsAgree)
{
    // Without a stored password the new edits are open throughout, so OK follows only exact,
    // case-sensitive equality of the two texts; two empty texts count as agreeing.
    TfrmChangePassword& d = Create();
    struct Case {
        const char* new1;
        const char* new2;
        bool ok;
    };
    const Case cases[] = {
        {"abc", "abc", true}, {"abc", "abd", false}, {"abc", "", false},
        {"", "abc", false},   {"Abc", "abc", false}, {"", "", true},
    };
    for (const Case& c : cases) {
        d.txtNew1->SetText(c.new1);
        d.txtNew2->SetText(c.new2);
        EXPECT_EQ(d.butOK->Enabled(), c.ok) << "[" << c.new1 << "] [" << c.new2 << "]";
    }
    // Closed edits never make OK usable, whatever they hold.
    d.txtOld->SetText("x");
    // Equal texts in closed edits, checked after the old text has closed them.
    d.txtNew1->SetText("same");
    d.txtNew2->SetText("same");
    EXPECT_FALSE(d.butOK->Enabled());
}

TEST_F(ChangePasswordTest, OKStoresTheDigestOfTheNewTextOrNothingForAnEmptyOne)
{
    struct Case {
        const char* old; // nullptr: no password stored
        const char* typed;
    };
    // Crosses a stored password or none with an empty or a non-empty new text, all confirmed with
    // OK.
    const Case cases[] = {{nullptr, ""}, {"Secret", ""}, {nullptr, "Nieuw"}, {"Secret", "Nieuw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old ? c.old : "-") + " -> " + c.typed);
        if (c.old)
            StorePassword(c.old);
        else
            std::filesystem::remove(PathOf("kolvane.txt"));
        RestartApplication();
        // Counted before the dialog exists so that only the box the dialog shows is measured.
        const std::size_t boxes = backend.MessageBoxes().size();
        TfrmChangePassword& d = Create();
        const int result = RunModal(d, [&](TfrmChangePassword& f) {
            if (c.old)
                f.txtOld->SetText(c.old);
            f.txtNew1->SetText(c.typed);
            f.txtNew2->SetText(c.typed);
            backend.Click(f, "butOK");
        });
        EXPECT_EQ(result, mrOk);
        // The default "-" tells a missing PWD key from a PWD key with an empty value.
        const std::string stored = ReadSettingText("PWD", "-");
        // The dialog's Password must equal what it wrote, so later checks in the same dialog use
        // the new value.
        EXPECT_EQ(stored, d.Password);
        if (*c.typed == '\0') {
            EXPECT_EQ(stored, "");
            EXPECT_NE(ReadFile("kolvane.txt").find("PWD=\n"), std::string::npos) << ReadFile("kolvane.txt");
        } else {
            // The typed text must appear nowhere in the file, and the stored digest must match it
            // and not the old password.
            EXPECT_EQ(ReadFile("kolvane.txt").find(c.typed), std::string::npos) << "stored as typed";
            EXPECT_TRUE(PasswordMatches(stored, c.typed));
            EXPECT_FALSE(PasswordMatches(stored, "Secret"));
        }
        // Exactly one information box per confirmed change.
        ASSERT_EQ(backend.MessageBoxes().size(), boxes + 1);
        const auto& box = backend.MessageBoxes().back();
        EXPECT_EQ(box.Text, "Uw password is veranderd.");
        EXPECT_EQ(box.Caption, "Mededeling");
        EXPECT_EQ(box.Icon(), MB_ICONINFORMATION);
    }
}

TEST_F(ChangePasswordTest, CancelAndEscapeAlwaysSayThatNothingChanged)
{
    StorePassword("Secret");
    const std::string before = ReadFile("kolvane.txt");
    TfrmChangePassword& d = Create();
    // Cancel, Escape, and Escape after filling valid texts; none may store anything.
    const std::vector<std::function<void(TfrmChangePassword&)>> ways = {
        [&](TfrmChangePassword& f) { backend.Click(f, "butCancel"); },
        [&](TfrmChangePassword& f) { backend.KeyDown(f, VK_ESCAPE); },
        [&](TfrmChangePassword& f) {
            f.txtOld->SetText("Secret");
            f.txtNew1->SetText("Nieuw");
            f.txtNew2->SetText("Nieuw");
            backend.KeyDown(f, VK_ESCAPE);
        },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        // The same dialog is run again for each way, so it has to be reusable after a cancel.
        EXPECT_EQ(RunModal(d, ways[i]), mrCancel) << i;
        // Boxes accumulate across the runs, hence i + 1, each being a warning.
        ASSERT_EQ(backend.MessageBoxes().size(), i + 1);
        EXPECT_EQ(backend.MessageBoxes()[i].Text, "Uw password is niet veranderd.");
        EXPECT_EQ(backend.MessageBoxes()[i].Caption, "Mededeling");
        EXPECT_EQ(backend.MessageBoxes()[i].Icon(), MB_ICONWARNING);
    }
    // The settings file must stay byte for byte as before.
    EXPECT_EQ(ReadFile("kolvane.txt"), before);
}

TEST_F(ChangePasswordTest, ASecondOpeningStartsEmptyAndChecksThePasswordTheFirstSaved)
{
    TfrmChangePassword& d = Create();
    // The first run sets a password where none existed; Return triggers the default OK button.
    RunModal(d, [&](TfrmChangePassword& f) {
        EXPECT_TRUE(f.ShownModal);
        backend.Click(f, "txtNew1");
        backend.Type(f, "Een");
        backend.Click(f, "txtNew2");
        backend.Type(f, "Een");
        backend.KeyDown(f, VK_RETURN);
    });
    EXPECT_FALSE(d.Visible());
    // All three edits are cleared when the dialog closes, not only when it next opens.
    for (const TEdit* edit : {d.txtOld, d.txtNew1, d.txtNew2})
        EXPECT_EQ(edit->Text(), "") << "kept while hidden: " << edit->Name();
    // The second run starts closed, because the first run stored a password, and opens only on
    // that password.
    RunModal(d, [&](TfrmChangePassword& f) {
        for (const TEdit* edit : {f.txtOld, f.txtNew1, f.txtNew2})
            EXPECT_EQ(edit->Text(), "") << edit->Name();
        EXPECT_EQ(f.ActiveControl(), f.txtOld);
        ExpectOpen(f, false);
        EXPECT_FALSE(f.butOK->Enabled());
        f.txtOld->SetText("Een");
        ExpectOpen(f, true);
        f.txtNew1->SetText("Twee");
        f.txtNew2->SetText("Twee");
        backend.KeyDown(f, VK_RETURN);
    });
    EXPECT_TRUE(PasswordMatches(ReadSettingText("PWD", ""), "Twee"));
    // One confirmation box per run, two in all.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Uw password is veranderd.", "Uw password is veranderd."}));
}

TEST_F(ChangePasswordTest, AFailedWriteIsReportedAndTheDialogStaysOpenHoldingTheNewPassword)
{
    // A settings file with no PWD, so the new edits are open without any old text.
    WriteSettings("UseUserImage=1\n");
    const std::string before = ReadFile("kolvane.txt");
    const std::filesystem::path file = PathOf("kolvane.txt");
    // The lambda returns 0 when every check held, or 1 to 3 naming the first that failed;
    // ExpectWithReadOnlySettings receives that result.
    ExpectWithReadOnlySettings(home_, [&] {
        TfrmChangePassword& d = Create();
        d.txtNew1->SetText("Nieuw");
        d.txtNew2->SetText("Nieuw");
        int result = -1;
        // After OK the write fails, so the dialog must still be modal and visible, must have shown
        // only the write error naming the file, and must hold the new digest in Password.
        backend.QueueModalScript([&](TForm& f) {
            backend.Click(f, "butOK");
            // Still open: only the error report has spoken.
            if (f.ModalResult() != mrNone || !f.Visible())
                result = 1;
            else if (BoxTexts() != std::vector<std::string>{"Unable to write to " + file.string()})
                result = 2;
            else if (!PasswordMatches(d.Password, "Nieuw"))
                result = 3;
            else
                result = 0;
            // OK left the modal loop running, so the script ends it with a cancel.
            f.SetModalResult(mrCancel);
        });
        // Set by hand because ShowModal is called directly instead of through ExecuteModal, which
        // sets it during a modal run.
        d.ShownModal = true;
        d.ShowModal();
        return result;
    });
    // The failed write must leave the file as it was.
    EXPECT_EQ(ReadFile("kolvane.txt"), before);
}

} // namespace
