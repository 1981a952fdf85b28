/*
 * Tests program entry. RunModeFromArguments picks the run mode from the command line, and
 * RunProgram runs each mode on a 320x240 headless backend. A script set on the backend runs inside
 * the live program. There each test inspects forms, titles and grabs, then ends the run with a key
 * or Terminate. After RunProgram returns, the tests check the exit code, stderr, shown forms and
 * the recorded title searches and grab calls.
 */
#include "saver/ProgramEntry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <vector>

#include "platform/ui/Application.h"
#include "saver/Kolvmain.h"
#include "tests/saver/SaverFixture.h"

namespace {

TEST(ProgramEntry, TheFirstArgumentSelectsTheModeByItsSecondCharacter)
{
    struct Case {
        std::vector<std::string> args;
        TRunMode mode;
    };
    // Only the first argument counts. A longer argument is read by its second character,
    // upper-cased only from a to z: S for saver, C for settings, A for change password. A
    // one-character argument is taken as it stands, so "S" selects the saver and "s" nothing. No
    // argument means settings.
    const Case cases[] = {
        {{}, TRunMode::rmSettings},
        {{"/s"}, TRunMode::rmSaver},
        {{"/S"}, TRunMode::rmSaver},
        {{"-s"}, TRunMode::rmSaver},
        {{"xs"}, TRunMode::rmSaver},
        {{"S"}, TRunMode::rmSaver},
        {{"s"}, TRunMode::rmNone},
        {{"/s", "/c"}, TRunMode::rmSaver},
        {{"/c"}, TRunMode::rmSettings},
        {{"/C"}, TRunMode::rmSettings},
        {{"/c:1234"}, TRunMode::rmSettings},
        {{"C"}, TRunMode::rmSettings},
        {{"c"}, TRunMode::rmNone},
        {{"/c", "/s"}, TRunMode::rmSettings},
        {{"/a", "1234"}, TRunMode::rmChangePassword},
        {{"A"}, TRunMode::rmChangePassword},
        {{"/p", "1234"}, TRunMode::rmNone},
        {{"/x"}, TRunMode::rmNone},
        {{"/"}, TRunMode::rmNone},
        {{"/\xE1"}, TRunMode::rmNone}, // only a to z are upper-cased
        {{""}, TRunMode::rmNone},
        {{"", "/s"}, TRunMode::rmNone},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += "[" + a + "]";
        // Each argument is bracketed so that an empty argument shows up in the failure message.
        EXPECT_EQ(RunModeFromArguments(c.args), c.mode) << shown;
    }
}

class ProgramRunTest : public TempHome {
protected:
    HeadlessBackend backend{{320, 240}};
};

TEST_F(ProgramRunTest, SaverModeShowsTheSaverUntilAKeyEndsIt)
{
    bool ran = false;
    backend.SetRunScript([&] {
        ran = true;
        ASSERT_NE(frmScreensaver, nullptr);
        ASSERT_EQ(backend.ShownForms().size(), 1u);
        EXPECT_EQ(backend.ShownForms()[0], frmScreensaver);
        EXPECT_EQ(Application->MainForm(), frmScreensaver);
        EXPECT_EQ(Application->Title(), "Kolvane Screen Saver");
        EXPECT_TRUE(backend.FindWindowByTitle("Kolvane Screen Saver"));
        // 600 units of backend time pass before the key press ends the saver.
        backend.Advance(600);
        backend.KeyDown(*frmScreensaver, 'K');
        EXPECT_TRUE(Application->Terminated());
    });
    const std::vector<std::string> args = {"/s"};
    EXPECT_EQ(RunProgram(backend, args), 0);
    EXPECT_TRUE(ran);
    // After the run, no form is still shown.
    EXPECT_TRUE(backend.ShownForms().empty());
    EXPECT_EQ(Application, nullptr);
}

TEST_F(ProgramRunTest, ModesWithoutAWindowEndAtOnce)
{
    // The preview mode, a lower-case "s" and an empty argument all give rmNone. Each exits with 0
    // without reaching the script or showing a form.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"/p", "1234"}, {"s"}, {""}}) {
        bool ran = false;
        backend.SetRunScript([&] { ran = true; });
        EXPECT_EQ(RunProgram(backend, args), 0);
        EXPECT_FALSE(ran) << args[0];
        EXPECT_TRUE(backend.ShownForms().empty());
    }
}

TEST_F(ProgramRunTest, AWindowWithOurTitleStopsTheDialogsButNotTheSaver)
{
    backend.AddForeignWindow("Kolvane Screen Saver"); // a copy runs, or a program pretends to
    for (const char* mode : {"/c", "/a"}) {
        bool ran = false;
        backend.SetRunScript([&] { ran = true; });
        const std::vector<std::string> args = {mode};
        // Both dialog modes stop at once when a window with the title exists.
        EXPECT_EQ(RunProgram(backend, args), 0);
        EXPECT_FALSE(ran) << mode;
        EXPECT_TRUE(backend.ShownForms().empty());
    }
    // It looked before it had a title of its own, and took none.
    EXPECT_EQ(backend.TitleSearches(), (std::vector<std::string>(2, "Kolvane Screen Saver")));
    EXPECT_TRUE(backend.ApplicationTitles().empty());

    // The saver goes by its instance lock, taken before: a title proves
    // nothing, and the screen locks.
    bool ran = false;
    backend.SetRunScript([&] {
        ran = true;
        backend.KeyDown(*frmScreensaver, 'K');
    });
    const std::vector<std::string> args = {"/s"};
    // The saver runs despite the foreign window and ends on the key.
    EXPECT_EQ(RunProgram(backend, args), 0);
    EXPECT_TRUE(ran);
    // The count stays at the two searches from the dialog modes, so the saver made no title search
    // of its own.
    EXPECT_EQ(backend.TitleSearches().size(), 2u);
}

TEST_F(ProgramRunTest, TheSaverShowsNothingAndFailsWithoutTheInput)
{
    // Six queued refusals: the keyboard AlreadyGrabbed and the pointer Failed.
    for (int i = 0; i < 6; ++i)
        backend.QueueGrabAnswer({TGrabStatus::AlreadyGrabbed, TGrabStatus::Failed});
    bool ran = false;
    backend.SetRunScript([&] { ran = true; });
    testing::internal::CaptureStderr();
    const std::vector<std::string> args = {"/s"};
    // After six refused grabs the saver gives up with exit code 1 and a single line that names the
    // keyboard.
    EXPECT_EQ(RunProgram(backend, args), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kolvane: cannot grab the keyboard: another program holds it\n");
    EXPECT_FALSE(ran);
    EXPECT_TRUE(backend.ShownForms().empty());
    // There are exactly six attempts and no seventh.
    EXPECT_EQ(backend.GrabCalls().size(), 6u);
    // The cursor is left at crDefault after the failed start.
    EXPECT_EQ(backend.Cursor(), TCursor::crDefault);
}

TEST_F(ProgramRunTest, InSaverModeAnErrorGoesToStderrAndTheSaverRunsOn)
{
    backend.SetRunScript([&] {
        testing::internal::CaptureStderr();
        // In saver mode the exception's message goes to stderr instead of a message box. The
        // application keeps running and keeps its input grab.
        Application->HandleException(std::runtime_error("a handler failed"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "kolvane: a handler failed\n");
        EXPECT_TRUE(backend.MessageBoxes().empty());
        EXPECT_FALSE(Application->Terminated());
        EXPECT_TRUE(backend.InputGrabbed());
        backend.KeyDown(*frmScreensaver, 'K');
    });
    const std::vector<std::string> args = {"/s"};
    EXPECT_EQ(RunProgram(backend, args), 0);
}

} // namespace
