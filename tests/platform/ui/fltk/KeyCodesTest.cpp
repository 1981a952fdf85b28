/*
 * Checks that X key and pointer events reach a form as virtual key codes, characters and mouse
 * events. InputTest makes a borderless form and records every OnKeyDown code with its shift state
 * and every OnKeyPress character. The key test sends each keysym through the client, with Shift or
 * Alt held or neither, and waits for its code. The mouse test moves and clicks over the form and a
 * child image. Each step must give exactly one event, to the control under the pointer.
 */
#include "platform/ui/fltk/KeyCodes.h"

#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

namespace {
class InputTest : public FltkTest {
protected:
    InputTest()
    {
        app.CreateForm(form);
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(40, 30, 120, 90);
        form->SetKeyPreview(true);
        form->OnKeyDown = TKeyEvent([&](TObject*, std::uint16_t& key, TShiftState shift) {
            keys.push_back(key);
            shifts.push_back(shift);
        });
        form->OnKeyPress = TKeyPressEvent([&](TObject*, char& key) { chars += key; });
    }

    TForm* form = nullptr;
    std::vector<std::uint16_t> keys;
    std::vector<TShiftState> shifts;
    std::string chars;
};

struct KeyCase {
    const char* Keysym;
    TShiftState Shift;
    std::uint16_t VirtualKey;
    const char* Text;
};
} // namespace

TEST_F(InputTest, KeysReachTheFormAsVirtualKeyCodesAndCharacters)
{
    // A letter reports its uppercase code whatever the shift. Alt keeps the code but drops the
    // character. Keys without text, such as arrows, F keys and Delete, give only a code.
    const KeyCase cases[] = {
        {"a", 0, 'A', "a"},        {"a", ssShift, 'A', "A"},  {"a", ssAlt, 'A', ""},       {"7", 0, '7', "7"},
        {"Return", 0, 13, "\r"},   {"Escape", 0, 27, "\x1b"},  {"Tab", 0, 9, "\t"},         {"BackSpace", 0, 8, "\b"},
        {"Left", 0, 37, ""},       {"Up", 0, 38, ""},         {"Right", 0, 39, ""},        {"Down", 0, 40, ""},
        {"F1", 0, 112, ""},        {"F12", 0, 123, ""},       {"Delete", 0, 46, ""},       {"space", 0, 32, " "},
    };
    ShowAndWait(*form);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Keysym);
        // Cleared for each case, so the checks below see only this key's events.
        keys.clear();
        shifts.clear();
        chars.clear();
        client.Key(c.Keysym, c.Shift == ssShift, c.Shift == ssAlt);
        // Waits for the key's own code, since the modifier's code may arrive before it.
        ASSERT_TRUE(WaitUntil([&] { return !keys.empty() && keys.back() == c.VirtualKey; }));
        // The modifier's own key comes first.
        const std::uint16_t modifier = c.Shift == ssShift ? 16 : 18;
        if (c.Shift)
            EXPECT_EQ(keys, (std::vector<std::uint16_t>{modifier, c.VirtualKey}));
        else
            EXPECT_EQ(keys, std::vector<std::uint16_t>{c.VirtualKey});
        // Only the last event's state is checked: the key itself, pressed with the modifier held.
        EXPECT_EQ(shifts.back(), c.Shift);
        // For a with Alt, the expected text is empty, meaning no OnKeyPress fired.
        EXPECT_EQ(chars, c.Text);
    }
}

TEST_F(InputTest, MouseButtonsAndEveryMotionReachTheControlUnderThePointer)
{
    TImage* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(60, 40, 30, 20);
    std::vector<std::string> seen;
    // Formats each event as the control, the kind of event and the client coordinates; a move with
    // the left button held gets a trailing "left".
    const auto record = [&](const char* who, const char* what, int x, int y, TShiftState shift) {
        const bool move = std::string(what) == "move";
        seen.push_back(std::string(who) + " " + what + " " + std::to_string(x) + "," + std::to_string(y) +
                       (move && (shift & ssLeft) ? " left" : ""));
    };
    form->OnMouseDown = TMouseEvent(
        [&](TObject*, TMouseButton b, TShiftState s, int x, int y) { record("form", b == TMouseButton::mbRight ? "right" : "down", x, y, s); });
    form->OnMouseMove = TMouseMoveEvent([&](TObject*, TShiftState s, int x, int y) { record("form", "move", x, y, s); });
    form->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState s, int x, int y) { record("form", "up", x, y, s); });
    image->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState s, int x, int y) { record("image", "down", x, y, s); });
    image->OnMouseMove = TMouseMoveEvent([&](TObject*, TShiftState s, int x, int y) { record("image", "move", x, y, s); });
    image->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState s, int x, int y) { record("image", "up", x, y, s); });
    int clicks = 0;
    image->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    ShowAndWait(*form);

    // The last record must equal expected, and the size check catches duplicate or stray events in
    // the same step.
    const auto step = [&](const std::function<void()>& act, const std::string& expected) {
        seen.clear();
        act();
        EXPECT_TRUE(WaitUntil([&] { return !seen.empty() && seen.back() == expected; }))
            << expected << " but saw " << (seen.empty() ? "nothing" : seen.back());
        EXPECT_EQ(seen.size(), 1u) << expected;
    };
    // Screen (40 + x, 30 + y) is client (x, y).
    step([&] { client.MoveTo(45, 36); }, "form move 5,6");
    step([&] { client.Button(3, true); }, "form right 5,6");
    step([&] { client.Button(3, false); }, "form up 5,6");
    // Screen (105, 75) is form (65, 45), which is image (5, 5), since the image starts at (60,
    // 40).
    step([&] { client.MoveTo(105, 75); }, "image move 5,5");
    step([&] { client.Button(1, true); }, "image down 5,5");
    // With button 1 held, the move still goes to the image and carries the left flag.
    step([&] { client.MoveTo(107, 78); }, "image move 7,8 left");
    step([&] { client.Button(1, false); }, "image up 7,8");
    // One press and release on the image make exactly one click.
    EXPECT_EQ(clicks, 1);
}
