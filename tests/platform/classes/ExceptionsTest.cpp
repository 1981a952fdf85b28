/*
 * Checks that each platform exception carries its fixed message in both what() and Message, that
 * EIniFileException takes a message built by FormatMessage's %s substitution, and that both stream
 * errors can be caught as EStreamError.
 */
#include "platform/classes/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ExceptionsTest, PlatformErrorsCarryTheirMessages)
{
    struct Case {
        std::function<void()> raise;
        const char* message;
    };
    const Case cases[] = {
        {[] { throw EListError(); }, "List index out of bounds"},
        {[] { throw EReadError(); }, "Stream read error"},
        {[] { throw EWriteError(); }, "Stream write error"},
        {[] { throw EInvalidGraphic(); }, "Bitmap image is not valid"},
        {[] { throw EInvalidOperation(); }, "Can only modify an image if it contains a bitmap"},
        {[] { throw EInvalidCast(); }, "Invalid class typecast"},
        {[] { throw EAbstractError(); }, "Abstract Error"},
        {[] { throw EIniFileException(FormatMessage("Unable to write to %s", {"/h/kolvane.txt"})); },
         "Unable to write to /h/kolvane.txt"},
    };
    // Every raise must throw something derived from Exception; ADD_FAILURE lets the remaining
    // cases run after a miss.
    for (const auto& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "nothing raised for " << c.message;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.Message, c.message);
        }
    }
}

TEST(ExceptionsTest, StreamErrorsShareTheirBase)
{
    EXPECT_THROW(throw EReadError(), EStreamError);
    EXPECT_THROW(throw EWriteError(), EStreamError);
}
