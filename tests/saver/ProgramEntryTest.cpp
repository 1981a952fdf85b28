#include "saver/ProgramEntry.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Application.h"
#include "saver/Kolvmain.h"
#include "tests/saver/SaverFixture.h"

namespace {

TEST(ProgramEntry, TheFirstArgumentSelectsTheModeByItsSecondCharacter)
{
    struct Case {
        std::vector<std::string> args;
        TRunMode mode;
    };
    const Case cases[] = {
        {{}, TRunMode::rmSettings},
        {{"/s"}, TRunMode::rmSaver},
        {{"/S"}, TRunMode::rmSaver},
        {{"-s"}, TRunMode::rmSaver},
        {{"xs"}, TRunMode::rmSaver},
        {{"S"}, TRunMode::rmSaver},
        {{"s"}, TRunMode::rmNone},
        {{"/s", "/c"}, TRunMode::rmSaver},
        {{"/c"}, TRunMode::rmSettings},
        {{"/C"}, TRunMode::rmSettings},
        {{"/c:1234"}, TRunMode::rmSettings},
        {{"C"}, TRunMode::rmSettings},
        {{"c"}, TRunMode::rmNone},
        {{"/c", "/s"}, TRunMode::rmSettings},
        {{"/a", "1234"}, TRunMode::rmChangePassword},
        {{"A"}, TRunMode::rmChangePassword},
        {{"/p", "1234"}, TRunMode::rmNone},
        {{"/x"}, TRunMode::rmNone},
        {{"/"}, TRunMode::rmNone},
        {{"/\xE1"}, TRunMode::rmNone}, // only a to z are upper-cased
        {{""}, TRunMode::rmNone},
        {{"", "/s"}, TRunMode::rmNone},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += "[" + a + "]";
        EXPECT_EQ(RunModeFromArguments(c.args), c.mode) << shown;
    }
}

class ProgramRunTest : public TempHome {
protected:
    HeadlessBackend backend{{320, 240}};
};

TEST_F(ProgramRunTest, SaverModeShowsTheSaverUntilAKeyEndsIt)
{
    bool ran = false;
    backend.SetRunScript([&] {
        ran = true;
        ASSERT_NE(frmScreensaver, nullptr);
        ASSERT_EQ(backend.ShownForms().size(), 1u);
        EXPECT_EQ(backend.ShownForms()[0], frmScreensaver);
        EXPECT_EQ(Application->MainForm(), frmScreensaver);
        EXPECT_EQ(Application->Title(), "Kolvane Screen Saver");
        EXPECT_TRUE(backend.FindWindowByTitle("Kolvane Screen Saver"));
        backend.Advance(600);
        backend.KeyDown(*frmScreensaver, 'K');
        EXPECT_TRUE(Application->Terminated());
    });
    const std::vector<std::string> args = {"/s"};
    EXPECT_EQ(RunProgram(backend, args), 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(backend.ShownForms().empty());
    EXPECT_EQ(Application, nullptr);
}

TEST_F(ProgramRunTest, ModesWithoutAWindowEndAtOnce)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"/p", "1234"}, {"s"}, {""}}) {
        bool ran = false;
        backend.SetRunScript([&] { ran = true; });
        EXPECT_EQ(RunProgram(backend, args), 0);
        EXPECT_FALSE(ran) << args[0];
        EXPECT_TRUE(backend.ShownForms().empty());
    }
}

TEST_F(ProgramRunTest, ASecondCopyEndsAtOnceWhateverItsMode)
{
    backend.AddForeignWindow("Kolvane Screen Saver"); // a copy runs already
    for (const char* mode : {"/s", "/c", "/a"}) {
        bool ran = false;
        backend.SetRunScript([&] { ran = true; });
        const std::vector<std::string> args = {mode};
        EXPECT_EQ(RunProgram(backend, args), 0);
        EXPECT_FALSE(ran) << mode;
        EXPECT_TRUE(backend.ShownForms().empty());
    }
    // It looked before it had a title of its own, and took none.
    EXPECT_EQ(backend.TitleSearches(), (std::vector<std::string>(3, "Kolvane Screen Saver")));
    EXPECT_TRUE(backend.ApplicationTitles().empty());
}

} // namespace
