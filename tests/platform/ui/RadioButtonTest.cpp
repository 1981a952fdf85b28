/*
 * Tests TRadioButton grouping, where the buttons sharing a parent form one group: checking one
 * clears the others, OnClick runs when a button becomes checked, and the Tab, Space and arrow keys
 * move the focus and the check. The fixture puts a and b in a group box and c straight on the
 * form.
 */
#include "platform/ui/RadioButton.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
class RadioButtonTest : public ::testing::Test {
protected:
    TRadioButton* Make(const std::string& name, TWinControl* parent)
    {
        // Each button is owned by the form, while the parent passed in decides its group; OnClick
        // logs the button's name.
        auto* r = new TRadioButton(form);
        r->SetName(name);
        r->SetParent(parent);
        r->OnClick = TNotifyEvent([this, name](TObject*) { clicks.push_back(name); });
        return r;
    }
    std::string Checked() const
    {
        std::string s;
        // Gives the checked state of a, b and c as digits, for example "101".
        for (const TRadioButton* r : {a, b, c})
            s += r->Checked() ? '1' : '0';
        return s;
    }

    HeadlessBackend backend;
    TApplication app{backend};
    // Members are initialised in declaration order, so the form exists before the box, and the box
    // before a and b.
    TForm* form = [this] {
        TForm* f = nullptr;
        app.CreateForm(f);
        return f;
    }();
    TGroupBox* box = [this] {
        auto* g = new TGroupBox(form);
        g->SetParent(form);
        return g;
    }();
    // The OnClick lambdas capture only this and run later, so clicks being declared further down
    // is no problem.
    TRadioButton* a = Make("a", box);
    TRadioButton* b = Make("b", box);
    TRadioButton* c = Make("c", form); // a group of its own
    std::vector<std::string> clicks;
};
} // namespace

TEST_F(RadioButtonTest, CheckingOneUnchecksItsSiblingsAndRunsItsOnClick)
{
    // Checking a leaves c checked, because c's parent is the form and not the box.
    a->SetChecked(true);
    c->SetChecked(true);
    EXPECT_EQ(Checked(), "101");
    b->SetChecked(true);
    EXPECT_EQ(Checked(), "011");
    b->SetChecked(true); // already checked: nothing
    b->SetChecked(false);
    // Unchecking b leaves no button in the box checked.
    EXPECT_EQ(Checked(), "001");
    form->Show();
    backend.Click(*form, "a");
    backend.KeyDown(*form, VK_TAB);
    backend.KeyDown(*form, VK_SPACE);
    EXPECT_EQ(Checked(), "011");
    // Only a change to checked runs OnClick: a, c and b from the setters, none for the repeat or
    // the uncheck, then a from the mouse click and b from Tab followed by Space.
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "c", "b", "a", "b"}));
}

TEST_F(RadioButtonTest, ArrowsMoveRoundTheGroupCheckingWhereTheyArrive)
{
    auto* d = Make("d", box);
    d->SetEnabled(false);
    form->Show();
    // When the form is shown, the first radio button gets the focus.
    ASSERT_EQ(form->ActiveControl(), a);
    backend.KeyDown(*form, VK_DOWN);
    EXPECT_EQ(form->ActiveControl(), b);
    backend.KeyDown(*form, VK_RIGHT); // past the disabled one, round to the first
    EXPECT_EQ(form->ActiveControl(), a);
    backend.KeyDown(*form, VK_UP);
    // Up from a wraps round to b, the last enabled button, and checks it; c was never checked in
    // this test.
    EXPECT_EQ(Checked(), "010");
    EXPECT_EQ(clicks, (std::vector<std::string>{"b", "a", "b"}));
}
