/*
 * Runs the backend's message box for each combination of flags and key, then checks the answer,
 * both title properties and the centring. A timer inside the box's loop finds the window by its
 * caption, records its names and geometry once, and presses the case's key. PrintTo gives gtest a
 * readable description of each case.
 */
#include "platform/ui/fltk/MessageBoxWindow.h"

#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

namespace {
struct BoxCase {
    unsigned Flags;
    const char* Key;
    int Answer;
};

void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << "flags " << c.Flags << ", " << c.Key;
}

class MessageBoxTest : public FltkTest, public ::testing::WithParamInterface<BoxCase> {};
} // namespace

TEST_P(MessageBoxTest, AppearsTitledWithItsCaptionAndAKeyAnswersIt)
{
    const BoxCase& c = GetParam();
    TForm* form = nullptr;
    app.CreateForm(form);
    // The box's loop keeps the timers going; this one plays the user.
    int ticks = 0;
    std::string wmName, netWmName;
    TRect geometry{};
    TTimer timer(form);
    timer.SetInterval(20);
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
        // Not found in time: Esc closes any box, and the checks below fail.
        if (++ticks > GiveUpTicks)
            client.Key("Escape");
        const unsigned long box = client.FindTitled("Kolvane Screen Saver");
        // A nonempty wmName means the key was already sent, so later ticks do nothing.
        if (!box || !client.Viewable(box) || !wmName.empty())
            return;
        wmName = client.WmName(box);
        netWmName = client.NetWmName(box);
        geometry = client.Geometry(box);
        client.Key(c.Key);
    }));
    const int answer = Backend().MessageBox("Passwords do not match.", "Kolvane Screen Saver", c.Flags);
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ(wmName, "Kolvane Screen Saver");
    EXPECT_EQ(netWmName, "Kolvane Screen Saver");
    // Centred on the screen, the only monitor.
    EXPECT_NEAR((geometry.Left + geometry.Right) / 2, ScreenWidth / 2, 1);
    EXPECT_NEAR((geometry.Top + geometry.Bottom) / 2, ScreenHeight / 2, 1);
    // At least one tick shows that the timer ran inside the box's loop.
    EXPECT_GE(ticks, 1);
    // Once answered, the box's window is gone.
    EXPECT_EQ(client.FindTitled("Kolvane Screen Saver"), 0u);
}

// Return takes the default button: OK, or Yes for a yes/no box. Escape gives Cancel where the box
// has one, and OK for an OK-only box.
INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxTest,
                         ::testing::Values(BoxCase{MB_OK | MB_ICONINFORMATION, "Return", IDOK},
                                           BoxCase{MB_OK | MB_ICONERROR, "Escape", IDOK},
                                           BoxCase{MB_OKCANCEL | MB_ICONWARNING, "Return", IDOK},
                                           BoxCase{MB_OKCANCEL | MB_ICONWARNING, "Escape", IDCANCEL},
                                           BoxCase{MB_YESNO | MB_ICONQUESTION, "Return", IDYES}),
                         [](const auto& p) { return "Flags" + std::to_string(p.param.Flags) + p.param.Key; });
