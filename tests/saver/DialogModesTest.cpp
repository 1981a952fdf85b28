// The program's settings and change-password modes, run through the entry
// sequence on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "saver/Kolvabou.h"
#include "saver/Kolvchgp.h"
#include "saver/Kolvmain.h"
#include "saver/ProgramEntry.h"
#include "saver/saverutil.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/platform/system/TempHome.h"

namespace {

// Each run has a backend of its own: the title window of an ended run
// would stop the next one as a second copy.
class DialogModesTest : public TempHome {};

TEST_F(DialogModesTest, SettingsModeShowsTheSettingsDialogWithTheChangePasswordDialogHiddenBesideIt)
{
    // Each of these selects settings mode: no argument, /c, /c with a suffix, and /C followed by
    // /s, since only the first argument counts.
    const std::vector<std::vector<std::string>> commandLines = {{}, {"/c"}, {"/c:1234"}, {"/C", "/s"}};
    for (const std::vector<std::string>& args : commandLines) {
        SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
        HeadlessBackend backend{{800, 600}};
        // Any ASSERT inside the script only returns from the lambda, so ran is checked afterwards
        // to prove the script was reached at all.
        bool ran = false;
        backend.SetRunScript([&] {
            ran = true;
            ASSERT_NE(frmAbout, nullptr);
            ASSERT_NE(frmChangePassword, nullptr);
            EXPECT_EQ(frmScreensaver, nullptr);
            EXPECT_EQ(Application->MainForm(), frmAbout);
            EXPECT_EQ(backend.ShownForms(), std::vector<TForm*>{frmAbout});
            EXPECT_FALSE(frmChangePassword->Visible());
            // Centred on the screen.
            EXPECT_EQ(frmAbout->Left(), (800 - 473) / 2);
            EXPECT_EQ(frmAbout->Top(), (600 - 401) / 2);
            // Cancel in the settings dialog must end the whole program, not just close the form.
            ASSERT_TRUE(backend.Click(*frmAbout, "butCancel"));
            EXPECT_TRUE(Application->Terminated());
        });
        EXPECT_EQ(RunProgram(backend, args), 0);
        EXPECT_TRUE(ran);
        // Once RunProgram returns, the form globals and Application are back to null, so the next
        // iteration starts from nothing.
        EXPECT_EQ(frmAbout, nullptr);
        EXPECT_EQ(frmChangePassword, nullptr);
        EXPECT_EQ(Application, nullptr);
        EXPECT_TRUE(backend.MessageBoxes().empty());
    }
    // No settings mode run writes the settings file.
    EXPECT_FALSE(std::filesystem::exists(PathOf("kolvane.txt")));
}

TEST_F(DialogModesTest, ChangePasswordModeShowsTheDialogAsTheMainWindowAndEitherButtonEndsTheProgram)
{
    struct Case {
        const char* button;
        const char* message;
    };
    // Either button ends the program with its own message box, and only OK stores the new
    // password.
    const Case cases[] = {{"butOK", "Uw password is veranderd."}, {"butCancel", "Uw password is niet veranderd."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Removing the file first lets the final PasswordMatches check depend only on this case's
        // button.
        std::filesystem::remove(PathOf("kolvane.txt"));
        HeadlessBackend backend{{800, 600}};
        bool ran = false;
        backend.SetRunScript([&] {
            ran = true;
            ASSERT_NE(frmChangePassword, nullptr);
            EXPECT_EQ(frmAbout, nullptr);
            EXPECT_EQ(Application->MainForm(), frmChangePassword);
            EXPECT_EQ(backend.ShownForms(), std::vector<TForm*>{frmChangePassword});
            // It is the main window, shown normally rather than modally.
            EXPECT_FALSE(frmChangePassword->ShownModal);
            // 281x121 centred on 800x600 gives left 259 and top 239.
            EXPECT_EQ(frmChangePassword->Left(), (800 - 281) / 2);
            EXPECT_EQ(frmChangePassword->Top(), (600 - 121) / 2);
            // The new password is typed into both fields, and the two must agree for OK to store
            // it.
            ASSERT_TRUE(backend.Click(*frmChangePassword, "txtNew1"));
            ASSERT_TRUE(backend.Type(*frmChangePassword, "Geheim"));
            ASSERT_TRUE(backend.Click(*frmChangePassword, "txtNew2"));
            ASSERT_TRUE(backend.Type(*frmChangePassword, "Geheim"));
            ASSERT_TRUE(backend.Click(*frmChangePassword, c.button));
            EXPECT_TRUE(Application->Terminated());
        });
        const std::vector<std::string> args = {"/a", "1234"};
        EXPECT_EQ(RunProgram(backend, args), 0);
        EXPECT_TRUE(ran);
        ASSERT_FALSE(backend.MessageBoxes().empty());
        EXPECT_EQ(backend.MessageBoxes().back().Text, c.message);
        // After OK the PWD setting matches "Geheim". After Cancel it holds nothing that does.
        EXPECT_EQ(PasswordMatches(ReadSettingText("PWD", ""), "Geheim"), std::string(c.button) == "butOK");
    }
}

// A settings file that others could have written is not the user's: the
// dialogs say so, keep the new-password edits closed and leave the file alone.
TEST_F(DialogModesTest, ASettingsFileThatCannotBeReadSafelyIsReportedAndLeftAlone)
{
    // A PWD key with an empty value.
    const std::string settings = "[ScreenSaver.Kolvane]\nPWD=\n";
    WriteFile("kolvane.txt", settings);
    // Mode 0660 gives the file's group write access as well.
    ASSERT_EQ(::chmod(PathOf("kolvane.txt").c_str(), 0660), 0);
    // Both the change-password and the settings mode must report the file and leave it alone.
    for (const char* mode : {"/a", "/c"}) {
        SCOPED_TRACE(mode);
        HeadlessBackend backend{{800, 600}};
        bool ran = false;
        backend.SetRunScript([&] {
            ran = true;
            // The warning is already recorded when the script runs, so it is shown before the
            // dialogs wait for input.
            ASSERT_EQ(backend.MessageBoxes().size(), 1u);
            const auto& box = backend.MessageBoxes()[0];
            EXPECT_EQ(box.Caption, "Fout");
            EXPECT_EQ(box.Flags, MB_OK | MB_ICONWARNING);
            EXPECT_NE(box.Text.find("kolvane.txt"), std::string::npos) << box.Text;
            ASSERT_NE(frmChangePassword, nullptr);
            // The empty PWD that stands in the file counts for nothing.
            EXPECT_FALSE(frmChangePassword->txtNew1->Enabled());
            EXPECT_FALSE(frmChangePassword->butOK->Enabled());
            // Terminate ends the run without pressing any button.
            Application->Terminate();
        });
        const std::vector<std::string> args = {mode};
        EXPECT_EQ(RunProgram(backend, args), 0);
        EXPECT_TRUE(ran);
    }
    // The file's bytes are unchanged after both runs.
    EXPECT_EQ(ReadFile("kolvane.txt"), settings);
}

} // namespace
