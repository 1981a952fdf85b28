/*
 * Checks native edits, buttons and labels on a form: typing, masking, tab order, default and
 * cancel buttons, mouse clicks, changes of look, staying over the surface, and selection
 * ownership. The fixture builds the dialog with Add, which creates, names, parents, sizes and
 * orders each control. Tests compare pixel areas of controls, read back through the client.
 * ShowModalAndDo runs the user's actions once, from a timer, after the form's window becomes
 * viewable, and returns the modal result.
 */
#include "platform/ui/fltk/NativeControls.h"

#include <gtest/gtest.h>

#include "platform/graphics/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

namespace {
// A dialog as the program's are: two edits, the second a password, and
// OK (default) and Cancel buttons; a third edit is out of the tab order
// (disabled) and shows "***" set by code, for comparing looks.
class NativeControlsTest : public FltkTest {
protected:
    NativeControlsTest()
    {
        app.CreateForm(form);
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(20, 20, 300, 200);
        // The password edit is added before the name edit but takes tab order 1, so focus order
        // comes from SetTabOrder, not from creation order.
        password = Add<TEdit>("edtPassword", 10, 40, 1);
        password->SetPasswordChar('*');
        name = Add<TEdit>("edtName", 10, 10, 0);
        shown = Add<TEdit>("edtShown", 10, 70, 2);
        shown->SetText("***");
        shown->SetEnabled(false);
        ok = Add<TButton>("btnOk", 10, 150, 3);
        ok->SetCaption("OK");
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        cancel = Add<TButton>("btnCancel", 110, 150, 4);
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        // Records the text after every change, so typing abc yields three entries.
        name->OnChange = TNotifyEvent([&](TObject*) { changes.push_back(name->Text()); });
    }

    template <class C>
    C* Add(const std::string& controlName, int x, int y, int tabOrder)
    {
        C* c = new C(form);
        c->SetName(controlName);
        c->SetParent(form);
        // Every control is 90 by 24; the pixel indices in the tests depend on this width.
        c->SetBounds(x, y, 90, 24);
        c->SetTabOrder(tabOrder);
        return c;
    }

    // Empty when no control is active.
    std::string Focused() const { return form->ActiveControl() ? form->ActiveControl()->Name() : ""; }

    void Type(const std::string& text)
    {
        // Each character is sent as its own one-character keysym name and a single key press.
        for (const char c : text)
            client.Key(std::string(1, c));
    }

    // Plays the user from a timer inside the modal loop, once the form is up.
    TModalResult ShowModalAndDo(const std::function<void()>& user)
    {
        bool done = false;
        int ticks = 0;
        TTimer timer(&app);
        timer.SetInterval(20);
        timer.SetOnTimer(TNotifyEvent([&](TObject*) {
            // mrAbort ends a stuck loop, and the caller's expected result then rejects it.
            if (++ticks > GiveUpTicks)
                form->SetModalResult(mrAbort);
            const unsigned long w = Backend().WindowOf(*form);
            // done makes user run only once, though the timer keeps firing.
            if (done || !w || !client.Viewable(w))
                return;
            done = true;
            user();
        }));
        return form->ShowModal();
    }

    std::vector<std::uint32_t> Area(const TControl& c)
    {
        // FormRect is the control's rectangle within the form's window, which is what ReadWindow
        // takes.
        return client.ReadWindow(Backend().WindowOf(*form), c.FormRect());
    }

    TForm* form = nullptr;
    TEdit* name = nullptr;
    TEdit* password = nullptr;
    TEdit* shown = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    std::vector<std::string> changes;
};
} // namespace

TEST_F(NativeControlsTest, TypedTextReachesTheEditsAndShowsMaskedInTheSecretOne)
{
    ShowAndWait(*form);
    EXPECT_EQ(Focused(), "edtName");
    Type("abc");
    ASSERT_TRUE(WaitUntil([&] { return name->Text() == "abc"; }));
    // OnChange fires for every typed character, not once per word.
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abc"}));

    client.Key("Tab");
    ASSERT_TRUE(WaitUntil([&] { return Focused() == "edtPassword"; }));
    Type("xyz");
    ASSERT_TRUE(WaitUntil([&] { return password->Text() == "xyz"; }));

    // Focus away from both edits, so neither draws a cursor: the secret
    // input then looks exactly like an edit holding "***".
    client.Key("Tab");
    ASSERT_TRUE(WaitUntil([&] { return Focused() == "btnOk"; }));
    shown->SetEnabled(true);
    // Enabled again so both edits draw alike: masked xyz must show the same pixels as the literal
    // ***, and must differ from the visible abc.
    EXPECT_TRUE(WaitUntil([&] { return Area(*password) == Area(*shown); }));
    EXPECT_NE(Area(*password), Area(*name));

    // A change from code shows too.
    name->SetText("xyz");
    shown->SetText("xyz");
    // Text set by code on both edits must then draw the same.
    EXPECT_TRUE(WaitUntil([&] { return Area(*name) == Area(*shown); }));
}

TEST_F(NativeControlsTest, TabFollowsTheTabOrderSkippingDisabledControls)
{
    ShowAndWait(*form);
    std::vector<std::string> order{Focused()};
    for (int i = 0; i < 4; ++i) {
        const std::string before = Focused();
        client.Key("Tab");
        ASSERT_TRUE(WaitUntil([&] { return Focused() != before; }));
        order.push_back(Focused());
    }
    // Four Tabs visit every enabled control and wrap back to the first, never reaching edtShown.
    EXPECT_EQ(order, (std::vector<std::string>{"edtName", "edtPassword", "btnOk", "btnCancel", "edtName"}));
    // Tab with Shift goes backward, from edtName to the last control, btnCancel.
    client.Key("Tab", true);
    EXPECT_TRUE(WaitUntil([&] { return Focused() == "btnCancel"; }));
}

TEST_F(NativeControlsTest, EnterClicksTheDefaultButtonEscTheCancelButtonAndTheMouseAnyButton)
{
    int okClicks = 0;
    ok->OnClick = TNotifyEvent([&](TObject*) { ++okClicks; });
    EXPECT_EQ(ShowModalAndDo([&] {
                  Type("abc");
                  // Return in an edit clicks OK once, and the loop ends with OK's mrOk.
                  client.Key("Return");
              }),
              mrOk);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(name->Text(), "abc");

    // Escape ends the loop with the cancel button's result.
    EXPECT_EQ(ShowModalAndDo([&] { client.Key("Escape"); }), mrCancel);

    // Screen (20 + x, 20 + y) is client (x, y); the Cancel button is at
    // (110, 150) on the form.
    EXPECT_EQ(ShowModalAndDo([&] {
                  // Form point (130, 160) lies inside Cancel, which spans x 110 to 200 and y 150
                  // to 174.
                  client.MoveTo(20 + 130, 20 + 160);
                  client.Button(1, true);
                  client.Button(1, false);
              }),
              mrCancel);
    // The mouse click on Cancel leaves OK's count at one.
    EXPECT_EQ(okClicks, 1);
}

TEST_F(NativeControlsTest, ColourEnabledCaptionAndFontFollowTheModel)
{
    TLabel* label = Add<TLabel>("lblBig", 150, 10, 5);
    label->SetCaption("W");
    label->SetColor(clWhite);
    label->SetAutoSize(false);
    label->SetBounds(150, 10, 100, 100);
    label->Font().SetColor(clBlack);
    label->Font().SetHeight(-12);
    ShowAndWait(*form);

    // The ink of the letter grows with the font's pixel height.
    const auto inkRows = [&] {
        const std::vector<std::uint32_t> a = Area(*label);
        int rows = 0;
        // Counts the rows of the 100 by 100 label that hold any non-white pixel; the break moves
        // on to the next row after the first such pixel.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (a[static_cast<std::size_t>(y * 100 + x)] != 0xFFFFFF) {
                    ++rows;
                    break;
                }
        return rows;
    };
    ASSERT_TRUE(WaitUntil([&] { return inkRows() > 0; }));
    const int small = inkRows();
    label->Font().SetHeight(-48);
    // Going from 12 to 48 pixels must at least triple the ink's height; the failure message prints
    // both counts.
    EXPECT_TRUE(WaitUntil([&] { return inkRows() >= small * 3; })) << small << " then " << inkRows();

    const std::vector<std::uint32_t> before = Area(*ok);
    ok->SetEnabled(false);
    // Disabling changes the button's look, and enabling again restores it pixel for pixel.
    EXPECT_TRUE(WaitUntil([&] { return Area(*ok) != before; }));
    ok->SetEnabled(true);
    EXPECT_TRUE(WaitUntil([&] { return Area(*ok) == before; }));

    name->SetColor(clYellow);
    // Index 12 * 90 + 80 is (80, 12) in the 90-wide edit, on its background near the right edge.
    EXPECT_TRUE(WaitUntil([&] { return Area(*name)[12 * 90 + 80] == 0xFFFF00u; }));

    ok->SetCaption("Save");
    // before holds the button as drawn with the caption OK, so the new caption must change it.
    EXPECT_TRUE(WaitUntil([&] { return Area(*ok) != before; }));
}

TEST_F(NativeControlsTest, ControlsStayOverTheSurfaceWhenItChangesUnderThem)
{
    ShowAndWait(*form);
    std::vector<std::uint32_t> button;
    // Polls until two reads in a row match, so the button has finished drawing before it serves as
    // the reference.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::uint32_t> now = Area(*ok);
        const bool settled = now == button;
        button = now;
        return settled;
    }));
    // Drawing outside a repaint, under both buttons and around them.
    form->Canvas().Brush().SetColor(clRed);
    // The red fill runs under both buttons at y 150 and around them.
    form->Canvas().FillRect(Rect(0, 140, 300, 200));
    form->MarkChanged(Rect(0, 140, 300, 200));
    const unsigned long w = Backend().WindowOf(*form);
    // (5, 190) lies below the buttons, which end at y 174, so it shows the surface turning red.
    EXPECT_TRUE(WaitUntil([&] { return client.ReadWindow(w, Bounds(5, 190, 1, 1))[0] == 0xFF0000u; }));
    // Despite the red surface under it, the button reads exactly as before.
    EXPECT_EQ(Area(*ok), button);
}

TEST_F(NativeControlsTest, ASecretEditNeverOffersItsTextAsASelection)
{
    ShowAndWait(*form);
    client.Key("Tab");
    ASSERT_TRUE(WaitUntil([&] { return Focused() == "edtPassword"; }));
    Type("xyz");
    ASSERT_TRUE(WaitUntil([&] { return password->Text() == "xyz"; }));
    // Select by dragging across it and by a double click, as one would to
    // copy; the toolkit would own PRIMARY for a selection it made.
    const TRect r = password->FormRect();
    // The vertical middle of the password edit in screen coordinates, with the form at (20, 20).
    const int y = 20 + (r.Top + r.Bottom) / 2;
    client.MoveTo(20 + r.Left + 2, y);
    client.Button(1, true);
    client.MoveTo(20 + r.Right - 2, y);
    client.Button(1, false);
    // Two quick clicks at the drag's end make a double click there.
    for (int i = 0; i < 2; ++i) {
        client.Button(1, true);
        client.Button(1, false);
    }
    // A condition that never holds just pumps events for 200 ms.
    WaitUntil([] { return false; }, std::chrono::milliseconds(200)); // let the clicks arrive
    // No client owns either selection, so the secret text was never offered for copying.
    EXPECT_EQ(client.SelectionOwner("PRIMARY"), 0u);
    EXPECT_EQ(client.SelectionOwner("CLIPBOARD"), 0u);
}
