/*
 * Checks how TFont turns a point size into a pixel height at 96 pixels per inch, how a control
 * follows its parent's font until its own font is changed, how a form file's font size is read
 * back as a height, and how sizes too large for an int height are clamped.
 */
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/headless/HeadlessBackend.h"

TEST(FontTest, SizeAndHeightAreOneMeasureAt96PixelsPerInch)
{
    TFont font;
    // A new font starts at size 8.
    EXPECT_EQ(font.Size(), 8);
    font.SetSize(12);
    // The height is the negative pixel height: 12 points times 96 / 72 gives 16, stored as -16.
    EXPECT_EQ(font.Height(), -16);
    font.SetHeight(-13);
    // A height of -13 gives 13 * 72 / 96 = 9.75, which rounds to the nearest size, 10.
    EXPECT_EQ(font.Size(), 10);
}

TEST(FontTest, AControlUsesItsParentsFontUntilItGetsItsOwn)
{
    HeadlessBackend backend;
    TApplication app(backend);
    auto* form = new TForm(&app);
    auto* box = new TGroupBox(form);
    box->SetParent(form);
    auto* label = new TLabel(form);
    form->Font().SetName("Arial");
    label->SetParent(box); // takes the font on arrival
    EXPECT_EQ(label->Font().Name(), "Arial");
    form->Font().SetStyle(fsBold); // and follows it through the box
    EXPECT_EQ(label->Font().Style(), fsBold);
    EXPECT_TRUE(label->ParentFont());

    // Changing any property of the label's own font clears ParentFont, so later changes to the
    // form's font stop reaching it.
    label->Font().SetColor(clWhite);
    EXPECT_FALSE(label->ParentFont());
    form->Font().SetHeight(-20);
    // The label keeps the height from the default size 8: 8 * 96 / 72 = 10.67, rounded to 11.
    EXPECT_EQ(label->Font().Height(), -11);
    EXPECT_EQ(box->Font().Height(), -20);
    label->SetParentFont(true);
    // Turning ParentFont back on copies the box's font, which has followed the form to -20.
    EXPECT_EQ(label->Font(), box->Font());
}

TEST(FontTest, AFormFileMayGiveTheSizeAndGetsTheHeightBack)
{
    HeadlessBackend backend;
    TApplication app(backend);
    TClassRegistry classes;
    RegisterUiClasses(classes);
    auto* form = new TForm(&app);
    TFormReader(classes).Read("object f: TForm\n  object l: TLabel\n    Font.Size = 12\n    Font.Style = [fsBold, fsItalic]\n"
                              "  end\nend\n",
                              *form);
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("l"));
    ASSERT_NE(label, nullptr);
    // Font.Size = 12 in the file yields height -16, and setting font properties in a form file
    // also clears ParentFont.
    EXPECT_EQ(label->Font().Height(), -16);
    EXPECT_EQ(label->Font().Style(), fsBold | fsItalic);
    EXPECT_FALSE(label->ParentFont());
}

TEST(FontTest, ASizeBeyondAnyHeightStopsAtTheLimit)
{
    TFont font;
    font.SetSize(std::numeric_limits<int>::max());
    // Multiplying the largest size by 96 / 72 would overflow, so the height stops at -max; -min
    // would overflow too, so that limit is never used.
    EXPECT_EQ(font.Height(), -std::numeric_limits<int>::max());
    font.SetSize(std::numeric_limits<int>::min());
    EXPECT_EQ(font.Height(), std::numeric_limits<int>::max());
}
