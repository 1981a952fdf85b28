/*
 * Reads form text into live components with TFormReader and a TClassRegistry of the classes it may
 * create. It checks the result by values, by the order of setter calls recorded in the shared Log,
 * by writing it back with TFormWriter, and by the errors that unknown or mistyped words raise.
 * After any failed read the form must hold no components and must not be loading, as ReadError
 * asserts. TFussy adds a throwing setter to show that errors from component code pass through
 * after the same clean-up.
 */
#include "platform/classes/FormReader.h"

#include <gtest/gtest.h>

#include "FormFixtures.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/FormWriter.h"

using namespace fixtures;

namespace {
// A component whose Level setter refuses values above 10, so a read can fail inside component code
// rather than in the reader.
class TFussy : public TComponent {
public:
    KV_CLASS_NAME(TFussy)
    KV_PUBLISHED
    using TComponent::TComponent;
    int Level() const { return level_; }
    void SetLevel(int v)
    {
        if (v > 10)
            throw EInvalidOperation("Level too high");
        level_ = v;
    }

private:
    int level_ = 0;
};

// The published properties are the base class's list followed by Level; the function-local static
// is built once, on first use.
const TPropertyList& TFussy::PublishedList()
{
    static const TPropertyList list(TComponent::PublishedList(),
                                    {TPropInfo::Integer<TFussy>("Level", &TFussy::Level, &TFussy::SetLevel)});
    return list;
}

// Every kind of value, a sub-object, a binary block over two lines, a handler,
// a forward reference (wgtSecond comes later) and nesting. It is also exactly
// what the writer makes of the form it describes.
const char* const kForm = R"(object frmTest: TfrmTest
  Tag = 7
  object wgtFirst: TWidget
    Count = -12
    Shape = stTriangle
    Active = True
    Colour = clRed
    Caption = 'It''s'#13#10'done'
    Style = [fsBold, fsUnderline]
    Buddy = wgtSecond
    OnPing = Ping
    ThreeD.Enabled = True
    ThreeD.Dis = 300
    Blob.Data = {
      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
      FF80}
    object wgtInner: TWidget
      Count = 0
      Colour = 12345
      ThreeD.Enabled = False
      ThreeD.Dis = 0
    end
  end
  object wgtSecond: TWidget
    Count = 99
    ThreeD.Enabled = False
    ThreeD.Dis = 0
  end
end
)";

class FormReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Log is shared by every test, so it is emptied first; TFussy is registered only by the
        // test that needs it.
        Log().clear();
        classes.Register<TWidget>();
    }

    // Reads Text into a fresh form; the EParserError message, or "" on success.
    std::string ReadError(const std::string& text)
    {
        // A fresh form per call keeps one case's components and names from clashing with the next.
        TTestForm f;
        try {
            TFormReader(classes).Read(text, f, "test.dfm");
        } catch (const EParserError& e) {
            EXPECT_EQ(f.ComponentCount(), 0) << "a failed read leaves its components behind";
            EXPECT_FALSE(f.Loading());
            return e.what();
        }
        return "";
    }

    TClassRegistry classes;
    TTestForm form;
};
} // namespace

TEST_F(FormReaderTest, AppliesEveryKindOfValue)
{
    TFormReader(classes).Read(kForm, form);
    EXPECT_EQ(form.Name(), "frmTest");
    EXPECT_EQ(form.Tag(), 7);
    ASSERT_EQ(form.ComponentCount(), 3);
    auto* first = dynamic_cast<TWidget*>(form.FindComponent("wgtFirst"));
    auto* inner = dynamic_cast<TWidget*>(form.FindComponent("wgtInner"));
    auto* second = dynamic_cast<TWidget*>(form.FindComponent("wgtSecond"));
    ASSERT_TRUE(first && inner && second);
    EXPECT_EQ(first->Owner(), &form);
    EXPECT_EQ(inner->Owner(), &form);
    // Every component is owned by the form even when nested; nesting in the text only sets the
    // parent component.
    EXPECT_EQ(inner->GetParentComponent(), first);

    EXPECT_EQ(first->Count(), -12);
    EXPECT_EQ(first->Shape(), TShape::stTriangle);
    EXPECT_TRUE(first->Active());
    EXPECT_EQ(first->Colour(), 0xFFu);
    EXPECT_EQ(first->Caption(), "It's\r\ndone");
    // [fsBold, fsUnderline] sets bits 0 and 2, giving 0b101.
    EXPECT_EQ(first->Style(), 0b101);
    EXPECT_EQ(first->Buddy(), second);
    EXPECT_TRUE(first->ThreeD.Enabled);
    EXPECT_EQ(first->ThreeD.Dis, 300);
    // The first block line holds 32 bytes, 00 to 1F, and the second adds FF and 80, making 34, so
    // index 31 is 0x1F and index 33 is 0x80.
    ASSERT_EQ(first->Blob.Bytes.size(), 34u);
    EXPECT_EQ(first->Blob.Bytes[31], 0x1F);
    EXPECT_EQ(first->Blob.Bytes[33], 0x80);
    EXPECT_EQ(inner->Colour(), 12345u);

    ASSERT_TRUE(first->OnPing);
    EXPECT_EQ(first->OnPing.Name(), "Ping");
    // Calling the handler bound by the name Ping records its sender in the form's Pinged.
    first->OnPing(first);
    EXPECT_EQ(form.Pinged, first);
    EXPECT_FALSE(first->Loading());
}

TEST_F(FormReaderTest, SetsPropertiesInFileOrderAndReferencesAfterTheWholeForm)
{
    TFormReader(classes).Read(kForm, form);
    // Plain properties are set in file order as each object is read. Buddy is set only after the
    // whole form, then Loaded runs for each component in creation order.
    const std::vector<std::string> expected = {
        "wgtFirst.Count", "wgtFirst.Shape", "wgtFirst.Active", "wgtFirst.Colour", "wgtFirst.Caption",
        "wgtFirst.Style", "Blob.Data", "wgtInner.Count", "wgtInner.Colour", "wgtSecond.Count",
        // wgtSecond's Count was already 99 when the reference to it was set.
        "wgtFirst.Buddy=wgtSecond Count 99", "wgtFirst.Loaded", "wgtInner.Loaded", "wgtSecond.Loaded",
    };
    EXPECT_EQ(Log(), expected);
}

TEST_F(FormReaderTest, TakesPropertiesInAnyOrderAndIgnoresCase)
{
    // Keywords, class names, property names, enum values and booleans match in any case, and $10
    // is hex for 16.
    TFormReader(classes).Read("OBJECT f: TFRMTEST\n object w: twidget\n  caption = 'b'\n  count = $10\n"
                              "  shape = STSQUARE\n  threed.enabled = true\n  Style = []\n END\nEnd",
                              form);
    EXPECT_EQ(Log(), (std::vector<std::string>{"w.Caption", "w.Count", "w.Shape", "w.Style", "w.Loaded"}));
    auto* w = dynamic_cast<TWidget*>(form.Components(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Count(), 16);
    EXPECT_TRUE(w->ThreeD.Enabled);
}

TEST_F(FormReaderTest, WritesBackByteForByte)
{
    TFormReader(classes).Read(kForm, form);
    // kForm is exactly the writer's output, so a read followed by a write must reproduce it byte
    // for byte.
    EXPECT_EQ(TFormWriter().Write(form), kForm);
}

TEST_F(FormReaderTest, ComponentsOfADesigningFormDesign)
{
    // Components created while the form is designing take on that state, nested ones included.
    form.SetDesigning(true);
    TFormReader(classes).Read(kForm, form);
    EXPECT_TRUE(form.FindComponent("wgtInner")->Designing());
}

TEST_F(FormReaderTest, HandlersCanBeLeftUnboundButMustStillBeNames)
{
    const std::string text = "object frmTest: TfrmTest\n  object w: TWidget\n    OnPing = Pong\n    Count = 3\n  end\nend\n";
    // LeaveHandlersUnbound skips looking up Pong, which otherwise fails. OnPing stays empty and
    // the other properties still apply, but a quoted string as a handler is still refused.
    TFormReader(classes).LeaveHandlersUnbound().Read(text, form);
    auto* w = dynamic_cast<TWidget*>(form.FindComponent("w"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Count(), 3);
    EXPECT_FALSE(static_cast<bool>(w->OnPing));

    TTestForm other;
    EXPECT_THROW(TFormReader(classes).LeaveHandlersUnbound().Read(
                     "object frmTest: TfrmTest\n  object w: TWidget\n    OnPing = 'x'\n  end\nend\n", other),
                 EParserError);
}

TEST_F(FormReaderTest, UnknownOrWrongWordsNameFormLineColumnAndWord)
{
    const std::string head = "object frmTest: TfrmTest\n  object w: TWidget\n";
    struct Case {
        std::string body;
        const char* message;
    };
    // Unknown names are reported at the property name and bad values at the value. 4294967296 is
    // one past the largest 32-bit unsigned colour, and 2147483648 one past the largest int for
    // Count.
    const Case cases[] = {
        {"    Colur = clRed\n", "test.dfm: line 3, column 5: unknown property 'Colur'"},
        {"    ThreeE.Enabled = True\n", "test.dfm: line 3, column 5: unknown sub-object 'ThreeE'"},
        {"    ThreeD.Enable = True\n", "test.dfm: line 3, column 5: unknown property 'ThreeD.Enable'"},
        {"    Blob.Data = 12\n", "test.dfm: line 3, column 17: expected a binary block for Data but found '12'"},
        {"    Shape = stOval\n", "test.dfm: line 3, column 13: unknown value for Shape: 'stOval'"},
        {"    Active = Yes\n", "test.dfm: line 3, column 14: unknown value for Active: 'Yes'"},
        {"    Colour = clPink\n", "test.dfm: line 3, column 14: unknown value for Colour: 'clPink'"},
        {"    Colour = 4294967296\n", "test.dfm: line 3, column 14: value out of range for Colour: '4294967296'"},
        {"    Count = 2147483648\n", "test.dfm: line 3, column 13: value out of range for Count: '2147483648'"},
        {"    Count = 'ten'\n", "test.dfm: line 3, column 13: expected a number for Count but found ''ten''"},
        {"    Caption = Ten\n", "test.dfm: line 3, column 15: expected a string for Caption but found 'Ten'"},
        {"    Style = [fsBold, fsWide]\n", "test.dfm: line 3, column 13: unknown set element for Style: 'fsWide'"},
        {"    Style = fsBold\n", "test.dfm: line 3, column 13: expected a set for Style but found 'fsBold'"},
        {"    OnPing = Pong\n", "test.dfm: line 3, column 14: unknown handler 'Pong'"},
        {"    OnPing = Resize\n", "test.dfm: line 3, column 14: handler does not fit OnPing: 'Resize'"},
        {"    Buddy = wgtNobody\n", "test.dfm: line 3, column 13: unknown component 'wgtNobody'"},
        {"    Buddy = frmTest\n", "test.dfm: line 3, column 13: component does not fit Buddy: 'frmTest'"},
        {"    ThreeD = 1\n", "test.dfm: line 3, column 14: cannot assign a value to sub-object ThreeD: '1'"},
        {"    object w: TWidget\n    end\n", "test.dfm: line 3, column 12: duplicate component name 'w'"},
        {"    object v: TGadget\n    end\n", "test.dfm: line 3, column 15: unknown class 'TGadget'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadError(head + c.body + "  end\nend\n"), c.message) << c.body;

    // The root object's class must be the form's own class; column 11 is where the class name
    // starts.
    EXPECT_EQ(ReadError("object f: TfrmOther\nend"), "test.dfm: line 1, column 11: form class is not TfrmTest: 'TfrmOther'");
}

TEST_F(FormReaderTest, ErrorsFromSettersPassThroughAfterCleanUp)
{
    classes.Register<TFussy>();
    const std::string text = "object f: TfrmTest\n  object a: TWidget\n  end\n  object b: TFussy\n"
                             "    Level = 11\n  end\nend\n";
    // Only TWidget counts destructions: widget a, created before b's setter threw, must be
    // destroyed exactly once during clean-up.
    const int before = TWidget::Destroyed;
    try {
        TFormReader(classes).Read(text, form);
        FAIL() << "the setter's error was swallowed";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Level too high");
    }
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(TWidget::Destroyed - before, 1);
    EXPECT_FALSE(form.Loading());
}
