/*
 * Tests the password prompt the saver shows when woken: its stored layout, which typed texts
 * AskPassword accepts, how the buttons and keys end it, and the countdown that cancels it when
 * left alone. Ask queues a script that plays the user, then calls AskPassword with the digest of
 * "Secret" and an optional master password in plain text, and returns the modal result. SetUp
 * makes a fresh prompt and hides the cursor as the saver does. Tests that ask more than once
 * delete and recreate the prompt between runs, so no countdown, text or modal result carries over.
 */
#include "saver/Kolvgetp.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "saver/saverutil.h"
#include "tests/saver/SaverFixture.h"

namespace {

class PasswordPromptTest : public SaverFixture {
protected:
    void SetUp() override
    {
        SaverFixture::SetUp();
        app->CreateForm(frmPassword);
        Screen->SetCursor(TCursor::crNone); // as the saver has it
    }
    void TearDown() override
    {
        // Unlike the change-password tests, the prompt is deleted here as well as cleared.
        delete frmPassword;
        frmPassword = nullptr;
        SaverFixture::TearDown();
    }
    // Runs AskPassword, with Script as the user's part.
    int Ask(std::function<void(TfrmPassword&)> script, const std::string& master = "")
    {
        backend.QueueModalScript([script](TForm& form) { script(dynamic_cast<TfrmPassword&>(form)); });
        // The saver password is "Secret" in every test of this file; only the master varies.
        return AskPassword(*frmPassword, HashPassword("Secret"), master);
    }
};

TEST_F(PasswordPromptTest, TheStoredPromptIsACentredDialogOnTop)
{
    TfrmPassword& p = *frmPassword;
    EXPECT_EQ(p.Caption(), "Password");
    EXPECT_EQ(p.BorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_EQ(p.BorderIcons(), 0);
    EXPECT_EQ(p.ClientWidth(), 249);
    EXPECT_EQ(p.ClientHeight(), 113);
    EXPECT_EQ(p.Position(), TPosition::poScreenCenter);
    // KeyPreview makes the form see keys before the focused edit does.
    EXPECT_TRUE(p.KeyPreview());
    EXPECT_EQ(p.FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(p.Label1->Caption(), "Voert u hieronder uw password in en toets Enter, of druk op Esc om terug te keren "
                                   "naar de screensaver.");
    EXPECT_TRUE(p.Label1->WordWrap());
    EXPECT_EQ(p.txtPassword->PasswordChar(), '*');
    EXPECT_EQ(p.txtPassword->Text(), "");
    EXPECT_EQ(p.butOK->Caption(), "OK");
    EXPECT_TRUE(p.butOK->Default());
    EXPECT_EQ(p.butOK->ModalResult(), mrOk);
    EXPECT_EQ(p.butCancel->Caption(), "Cancel");
    EXPECT_TRUE(p.butCancel->Cancel());
    EXPECT_EQ(p.butCancel->ModalResult(), mrCancel);
    // The countdown timer is off until the prompt is asked, and each tick is one second.
    EXPECT_FALSE(p.timerHide->Enabled());
    EXPECT_EQ(p.timerHide->Interval(), 1000u);
    EXPECT_TRUE(p.CloseQuery());
    // Every control fits in the client area.
    for (TControl* c : {static_cast<TControl*>(p.Label1), static_cast<TControl*>(p.txtPassword),
                        static_cast<TControl*>(p.butOK), static_cast<TControl*>(p.butCancel)}) {
        TRect inside;
        // A control fits exactly when its intersection with the client rectangle is the control's
        // own bounds.
        IntersectRect(inside, c->BoundsRect(), p.ClientRect());
        EXPECT_EQ(inside, c->BoundsRect()) << c->Name();
    }
}

TEST_F(PasswordPromptTest, TheUserTypesIntoTheFocusedEditAndEndsWithEnterOrEsc)
{
    struct Case {
        std::string typed;
        std::uint16_t endKey;
        std::string master;
        int result;
    };
    // Enter accepts only the exact saver password or, when one is given, the exact master; an
    // empty text is refused even with a master, and Escape cancels even a correct text.
    const Case cases[] = {
        {"Secret", VK_RETURN, "", mrOk},           {"secret", VK_RETURN, "", mrCancel},
        {"SECRET", VK_RETURN, "", mrCancel},       {"Secret", VK_ESCAPE, "", mrCancel},
        {"", VK_RETURN, "", mrCancel},             {"", VK_RETURN, "Master1", mrCancel},
        {"Master1", VK_RETURN, "Master1", mrOk},   {"Master1", VK_RETURN, "", mrCancel},
        {"Secret", VK_RETURN, "Master1", mrOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "' key " + std::to_string(c.endKey) + " master '" + c.master + "'");
        const int result = Ask([&](TfrmPassword& p) {
            EXPECT_EQ(p.ActiveControl(), p.txtPassword);
            ASSERT_TRUE(backend.Type(p, c.typed));
            EXPECT_EQ(p.txtPassword->Text(), c.typed);
            ASSERT_TRUE(backend.KeyDown(p, c.endKey));
            if (c.endKey == VK_RETURN) {
                EXPECT_EQ(p.txtPassword->Text(), ""); // checked, so wiped
            }
        }, c.master);
        EXPECT_EQ(result, c.result);
        // A new prompt per case, with the cursor hidden again as SetUp leaves it.
        delete frmPassword;
        app->CreateForm(frmPassword);
        Screen->SetCursor(TCursor::crNone);
    }
}

TEST_F(PasswordPromptTest, TheButtonsAnswerLikeTheirKeys)
{
    for (const auto& [button, result] : {std::pair<const char*, int>{"butOK", mrOk}, {"butCancel", mrCancel}}) {
        SCOPED_TRACE(button);
        // Each button gives its own modal result with the correct text typed, so Cancel refuses
        // even the right password.
        const int got = Ask([&](TfrmPassword& p) {
            backend.Type(p, "Secret");
            ASSERT_TRUE(backend.Click(p, button));
        });
        EXPECT_EQ(got, result);
        delete frmPassword;
        app->CreateForm(frmPassword);
    }
}

TEST_F(PasswordPromptTest, AskShowsTheCursorAndStartsTheCountdown)
{
    // While the prompt is up, the cursor is shown, the countdown starts at 20 and both passwords
    // have been handed to the prompt.
    const int result = Ask([this](TfrmPassword& p) {
        EXPECT_EQ(backend.Cursor(), TCursor::crDefault);
        EXPECT_TRUE(p.timerHide->Enabled());
        EXPECT_EQ(p.Countdown(), 20);
        EXPECT_FALSE(p.Password.empty());
        EXPECT_EQ(p.MasterPassword, "Master");
        // Calls the Cancel handler directly rather than clicking.
        p.butCancelClick(&p);
    }, "Master");
    EXPECT_EQ(result, mrCancel);
    // After the answer the cursor is hidden again and the prompt is no longer visible.
    EXPECT_EQ(backend.Cursor(), TCursor::crNone);
    EXPECT_FALSE(frmPassword->Visible());
}

TEST_F(PasswordPromptTest, ThePromptCancelsItself21TicksAfterTheLastKey)
{
    struct Case {
        const char* what;
        int keyAtTick; // 0: no key
        bool mouse;
        int ticksToClose;
    };
    // A key restarts the count, so a key at tick 15 closes it at tick 36; mouse moves and clicks
    // do not, so that case still closes at tick 21.
    const Case cases[] = {
        {"untouched", 0, false, 21},
        {"a key at tick 15", 15, false, 15 + 21},
        {"mouse moves and clicks at tick 15", 15, true, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int closedAt = 0;
        const int result = Ask([&](TfrmPassword& p) {
            // Capped at 60 ticks, so a prompt that never closes leaves closedAt at 0 and fails the
            // check.
            for (int tick = 1; tick <= 60 && p.ModalResult() == mrNone; ++tick) {
                backend.Advance(1000);
                // Checked before the input, so the tick at which the prompt closed is recorded
                // even if it is the input tick.
                if (p.ModalResult() != mrNone) {
                    closedAt = tick;
                    break;
                }
                if (tick == c.keyAtTick) {
                    if (c.mouse) {
                        backend.MouseMove(p, 5, 5);
                        backend.MouseDown(p, 6, 5);
                    } else {
                        backend.KeyDown(p, 'x');
                    }
                }
            }
        });
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(closedAt, c.ticksToClose);
        // Each run starts from a fresh prompt, as the saver makes one per request.
        delete frmPassword;
        app->CreateForm(frmPassword);
    }
}

TEST_F(PasswordPromptTest, TheSaverOrTheMasterPasswordIsAcceptedExactly)
{
    struct Case {
        std::string typed;
        std::string master;
        int result;
    };
    const Case cases[] = {
        {"Secret", "", mrOk},      {"secret", "", mrCancel},        {"Secret ", "", mrCancel},
        {"Wrong", "", mrCancel},   {"", "", mrCancel},              {"Master1", "Master1", mrOk},
        {"master1", "Master1", mrCancel}, {"", "Master1", mrCancel}, {"Master1", "", mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "' master '" + c.master + "'");
        std::string typed = c.typed;
        // CheckTypedPassword is called directly with a text of the test's own, which must be empty
        // afterwards: the check clears the caller's string whatever the verdict.
        const int result = Ask([&](TfrmPassword& p) { p.CheckTypedPassword(typed); }, c.master);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(typed.empty()); // wiped once checked
        delete frmPassword;
        app->CreateForm(frmPassword);
    }
}

} // namespace
