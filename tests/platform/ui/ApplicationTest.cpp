/*
 * Exercises TApplication against the headless backend, which records window titles and message
 * boxes so the tests can inspect them. The tests cover the title, the text, caption and icon of
 * message boxes, and how the run loop reports an exception that escapes a timer handler and then
 * keeps going. They also check that a modal loop nothing closes reaches the test as an error, and
 * that closing the main form ends Run.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include "platform/classes/Exceptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
class ApplicationTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    // Declared after backend, so it is constructed with a live backend and destroyed before it.
    TApplication app{backend};
};
} // namespace

TEST_F(ApplicationTest, TheTitleNamesTheApplicationsOwnWindow)
{
    EXPECT_TRUE(backend.ApplicationTitles().empty());
    app.SetTitle("Kolvane Screen Saver");
    EXPECT_EQ(app.Title(), "Kolvane Screen Saver");
    EXPECT_EQ(backend.ApplicationTitles(), std::vector<std::string>{"Kolvane Screen Saver"});
}

TEST_F(ApplicationTest, MessageBoxesCarryTheirTextCaptionAndIcon)
{
    struct Case {
        unsigned Flags;
        unsigned Icon;
    };
    // The last case sets no icon bit, so Icon() on its recorded box must be 0. Every call is
    // expected to return IDOK, including the yes/no one.
    const Case cases[] = {{MB_OK | MB_ICONINFORMATION, MB_ICONINFORMATION},
                          {MB_OK | MB_ICONWARNING, MB_ICONWARNING},
                          {MB_OK | MB_ICONERROR, MB_ICONERROR},
                          {MB_YESNO | MB_ICONQUESTION, MB_ICONQUESTION},
                          {MB_OK, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(app.MessageBox("Uw password is veranderd.", "Mededeling", c.Flags), IDOK);
    ASSERT_EQ(backend.MessageBoxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(backend.MessageBoxes()[i].Icon(), cases[i].Icon);
        EXPECT_EQ(backend.MessageBoxes()[i].Text, "Uw password is veranderd.");
        EXPECT_EQ(backend.MessageBoxes()[i].Caption, "Mededeling");
    }
}

TEST_F(ApplicationTest, TheLoopReportsAnEscapedErrorAndGoesOn)
{
    app.SetTitle("Kolvane");
    TTimer timer(&app);
    timer.SetInterval(100);
    int ticks = 0;
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
        if (++ticks == 1)
            throw EIniFileException("Unable to write to kolvane.txt");
    }));
    // Advancing 300 ms at an interval of 100 fires the timer three times. The exception from the
    // first tick becomes exactly one error box, captioned with the application title, and the
    // later two ticks still run.
    backend.Advance(300);
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].Text, "Unable to write to kolvane.txt");
    EXPECT_EQ(backend.MessageBoxes()[0].Caption, "Kolvane");
    EXPECT_EQ(backend.MessageBoxes()[0].Flags, MB_OK | MB_ICONERROR);

    // A modal loop that nothing closes is the test's own mistake: it is not
    // reported but reaches the test.
    auto* dialog = new TForm(&app);
    auto* main = new TForm(&app);
    auto* opener = new TButton(main);
    opener->SetName("butOpen");
    opener->SetParent(main);
    opener->OnClick = TNotifyEvent([&](TObject*) { dialog->ShowModal(); });
    main->Show();
    // No modal script is queued to close the dialog, so the backend throws HeadlessScriptError out
    // of the click. The box count staying at 1 shows the loop did not turn this into a report, and
    // the dialog is left hidden.
    EXPECT_THROW(backend.Click(*main, "butOpen"), HeadlessScriptError);
    EXPECT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(ApplicationTest, ClosingTheMainFormTerminatesTheLoop)
{
    TForm* main = nullptr;
    // CreateForm fills in main; the test expects that closing this form ends Run.
    app.CreateForm(main);
    auto* quit = new TButton(main);
    quit->SetName("butQuit");
    quit->SetParent(main);
    quit->OnClick = TNotifyEvent([&](TObject*) { main->Close(); });
    // Run calls this script. Before the click the loop is not terminated; the click closes main,
    // and Run then returns with Terminated set.
    backend.SetRunScript([&] {
        EXPECT_FALSE(app.Terminated());
        backend.Click(*main, "butQuit");
    });
    app.Run();
    EXPECT_TRUE(app.Terminated());
}
