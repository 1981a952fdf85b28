/*
 * Builds forms in code, writes them with TFormWriter and compares the text. It then reads written
 * text back through TFormReader, which needs TWidget in its TClassRegistry, to check that nothing
 * is lost. The fixtures' TTestForm and TWidget supply the properties.
 */
#include "platform/classes/FormWriter.h"

#include <gtest/gtest.h>

#include "FormFixtures.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/FormReader.h"

using namespace fixtures;

TEST(FormWriterTest, LeavesOutDefaultsAndWhatAFormCannotName)
{
    TTestForm form;
    form.SetName("frmTest");
    auto* a = new TWidget(&form);
    a->SetName("wgtA");
    // A control byte and a quote: the writer emits #1 for the byte and doubles the quote inside
    // quotes, giving #1''''.
    a->SetCaption(std::string("\x01", 1) + "'");
    // Written in decimal as 1193046.
    a->SetColour(0x123456);
    a->SetStyle(0b111);
    // An unnamed buddy cannot be referred to by name, and a handler set in code has no name, so
    // neither a Buddy nor an OnPing line is written.
    a->SetBuddy(new TWidget(&form)); // unnamed: nothing to refer to
    a->OnPing = TNotifyEvent([](TObject*) {}); // set in code: no handler name
    a->Blob.Bytes.assign(32, 0xAB);
    auto* b = new TWidget(&form);
    b->SetName("wgtB");
    b->SetParentComponent(a);
    // With no bytes, wgtB gets no Blob.Data line; the unnamed widget is written as object followed
    // by its class alone.
    b->Blob.Bytes.clear();

    const std::string expected = R"(object frmTest: TfrmTest
  object wgtA: TWidget
    Count = 0
    Colour = 1193046
    Caption = #1''''
    Style = [fsBold, fsItalic, fsUnderline]
    ThreeD.Enabled = False
    ThreeD.Dis = 0
    Blob.Data = {
      ABABABABABABABABABABABABABABABABABABABABABABABABABABABABABABABAB}
    object wgtB: TWidget
      Count = 0
      ThreeD.Enabled = False
      ThreeD.Dis = 0
    end
  end
  object TWidget
    Count = 0
    ThreeD.Enabled = False
    ThreeD.Dis = 0
  end
end
)";
    EXPECT_EQ(TFormWriter().Write(form), expected);
}

TEST(FormWriterTest, WhatItWritesReadsBackToTheSameText)
{
    TTestForm form;
    form.SetName("frmTest");
    auto* a = new TWidget(&form);
    a->SetName("wgtA");
    a->SetCaption("tab\there");
    // The lowest int and the highest 32-bit colour must both survive writing and reading.
    a->SetCount(-2147483647 - 1);
    a->SetColour(0xFFFFFFFF);
    a->ThreeD.Dis = -5;
    // i * 7 is cut to a byte, so values wrap: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 100; ++i)
        a->Blob.Bytes.push_back(static_cast<std::uint8_t>(i * 7));
    auto* b = new TWidget(&form);
    b->SetName("wgtB");
    a->SetBuddy(b);
    new TWidget(&form); // unnamed
    const std::string text = TFormWriter().Write(form);

    TClassRegistry classes;
    classes.Register<TWidget>();
    TTestForm copy;
    TFormReader(classes).Read(text, copy);
    auto* a2 = dynamic_cast<TWidget*>(copy.FindComponent("wgtA"));
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->Caption(), "tab\there");
    EXPECT_EQ(a2->Count(), -2147483647 - 1);
    EXPECT_EQ(a2->Colour(), 0xFFFFFFFFu);
    EXPECT_EQ(a2->Blob.Bytes, a->Blob.Bytes);
    EXPECT_EQ(a2->Buddy(), copy.FindComponent("wgtB"));
    EXPECT_EQ(copy.ComponentCount(), 3);
    // Writing the copy must give the same text, so a read keeps everything the writer emits.
    EXPECT_EQ(TFormWriter().Write(copy), text);
}

TEST(FormWriterTest, DesignPositionOfANonVisualComponentRoundTrips)
{
    const std::string text = R"(object frmTest: TfrmTest
  object wgtA: TWidget
    Count = 1
    ThreeD.Enabled = False
    ThreeD.Dis = 0
    Left = 8
    Top = -16
  end
  object wgtB: TWidget
    Count = 2
    ThreeD.Enabled = False
    ThreeD.Dis = 0
  end
end
)";
    TClassRegistry classes;
    classes.Register<TWidget>();
    TTestForm form;
    TFormReader(classes).Read(text, form);
    const auto* a = dynamic_cast<TWidget*>(form.FindComponent("wgtA"));
    const auto* b = dynamic_cast<TWidget*>(form.FindComponent("wgtB"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Left and Top of a non-visual component become its design position; wgtB has none, reads 0
    // and gets no Left or Top line when written.
    EXPECT_EQ(a->DesignLeft(), 8);
    EXPECT_EQ(a->DesignTop(), -16);
    EXPECT_EQ(b->DesignLeft(), 0);
    EXPECT_EQ(TFormWriter().Write(form), text);

    TTestForm bad;
    try {
        TFormReader(classes).Read("object frmTest: TfrmTest\n  object w: TWidget\n    Left = 'x'\n  end\nend\n", bad);
        FAIL() << "expected EParserError";
    } catch (const EParserError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}
