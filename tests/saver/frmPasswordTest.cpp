#include "saver/Kolvgetp.h"

#include <gtest/gtest.h>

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
        delete frmPassword;
        frmPassword = nullptr;
        SaverFixture::TearDown();
    }
    // Runs AskPassword, with Script as the user's part.
    int Ask(std::function<void(TfrmPassword&)> script, const std::string& master = "")
    {
        backend.QueueModalScript([script](TForm& form) { script(dynamic_cast<TfrmPassword&>(form)); });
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
    EXPECT_TRUE(p.KeyPreview());
    EXPECT_EQ(p.FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_FALSE(p.timerHide->Enabled());
    EXPECT_EQ(p.timerHide->Interval(), 1000u);
    EXPECT_TRUE(p.CloseQuery());
}

TEST_F(PasswordPromptTest, AskShowsTheCursorAndStartsTheCountdown)
{
    const int result = Ask([this](TfrmPassword& p) {
        EXPECT_EQ(backend.Cursor(), TCursor::crDefault);
        EXPECT_TRUE(p.timerHide->Enabled());
        EXPECT_EQ(p.Countdown(), 20);
        EXPECT_FALSE(p.Password.empty());
        EXPECT_EQ(p.MasterPassword, "Master");
        p.butCancelClick(&p);
    }, "Master");
    EXPECT_EQ(result, mrCancel);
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
    const Case cases[] = {
        {"untouched", 0, false, 21},
        {"a key at tick 15", 15, false, 15 + 21},
        {"mouse moves and clicks at tick 15", 15, true, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int closedAt = 0;
        const int result = Ask([&](TfrmPassword& p) {
            for (int tick = 1; tick <= 60 && p.ModalResult() == mrNone; ++tick) {
                backend.Advance(1000);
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
        const int result = Ask([&](TfrmPassword& p) { p.CheckTypedPassword(typed); }, c.master);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(typed.empty()); // wiped once checked
        delete frmPassword;
        app->CreateForm(frmPassword);
    }
}

} // namespace
