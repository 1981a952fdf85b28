/*
 * Tests TEdit on a shown form whose only control is the edit, so the edit holds the focus and the
 * backend's key events reach it. OnChange appends the text after each change to changes, so the
 * tests compare the sequence of texts. The tests cover OnChange, MaxLength, ReadOnly, the password
 * character, zeroing of the text buffer, and repainting.
 */
#include "platform/ui/Edit.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
class EditTest : public ::testing::Test {
protected:
    EditTest()
    {
        app.CreateForm(form);
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->OnChange = TNotifyEvent([this](TObject*) { changes.push_back(edit->Text()); });
        form->Show();
    }

    HeadlessBackend backend;
    TApplication app{backend};
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    std::vector<std::string> changes;
};
} // namespace

TEST_F(EditTest, OnChangeFiresForEveryChangeTypedOrSetByCode)
{
    ASSERT_EQ(form->ActiveControl(), edit);
    // The tab adds nothing, the second SetText("x") changes nothing, and the second Backspace
    // finds the text empty. Only four changes remain: "a", "ab", "x" and "".
    backend.Type(*form, "a\tb"); // a tab is no text
    edit->SetText("x");
    edit->SetText("x");
    backend.KeyDown(*form, VK_BACK);
    backend.KeyDown(*form, VK_BACK); // nothing left to remove
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "x", ""}));
}

TEST_F(EditTest, TypingStopsAtMaxLengthAndReadOnlyTakesNothing)
{
    // MaxLength limits typing only; text set by code may be longer.
    edit->SetMaxLength(3);
    backend.Type(*form, "abcd");
    EXPECT_EQ(edit->Text(), "abc");
    edit->SetText("longer by code");
    EXPECT_EQ(edit->Text(), "longer by code");

    edit->SetReadOnly(true);
    changes.clear();
    backend.Type(*form, "z");
    backend.KeyDown(*form, VK_BACK);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(edit->Text(), "longer by code");
}

TEST_F(EditTest, APasswordCharHidesNothingFromTheModel)
{
    edit->SetPasswordChar('*');
    backend.Type(*form, "Geheim");
    EXPECT_EQ(edit->Text(), "Geheim");
    EXPECT_EQ(edit->PasswordChar(), '*');
}

TEST_F(EditTest, APasswordEditLeavesNoTypedTextBehindInItsBuffer)
{
    edit->SetPasswordChar('*');
    backend.Type(*form, "Geheim");
    // The buffer address and capacity are kept so the bytes can be inspected after the text
    // shrinks.
    const std::string& text = edit->Text();
    const char* buffer = text.data();
    const std::size_t capacity = text.capacity();

    // A shorter text reuses the buffer, whose old bytes are gone.
    edit->SetText("x");
    ASSERT_EQ(edit->Text().data(), buffer);
    // Index 0 holds 'x' and index 1 the terminator, so the check starts at 2 and runs to the old
    // capacity.
    for (std::size_t i = 2; i < capacity; ++i)
        EXPECT_EQ(buffer[i], '\0') << i;

    backend.Type(*form, "yz");
    changes.clear();
    // WipeText fires OnChange once with the empty text, and every byte up to the capacity must be
    // zero.
    edit->WipeText();
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(changes, (std::vector<std::string>{""}));
    const std::string& wiped = edit->Text();
    for (std::size_t i = 0; i < wiped.capacity(); ++i)
        EXPECT_EQ(wiped.data()[i], '\0') << i;
}

TEST_F(EditTest, TypingRepaintsNothingOnTheFormsSurface)
{
    // The first call drains what showing the form presented. Typing and the ReadOnly change must
    // then present nothing.
    backend.TakePresented(*form);
    backend.Type(*form, "abc");
    edit->SetReadOnly(true);
    EXPECT_TRUE(backend.TakePresented(*form).empty());
}
