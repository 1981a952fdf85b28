/*
 * Checks the message TPersistent gives when Assign cannot copy between two classes, and how
 * FormatMessage substitutes arguments.
 */
#include "platform/classes/Persistent.h"

#include <gtest/gtest.h>

#include "platform/classes/Exceptions.h"

namespace {
class TApple : public TPersistent {
public:
    KV_CLASS_NAME(TApple)
};
class TPear : public TPersistent {
public:
    KV_CLASS_NAME(TPear)
};
} // namespace

TEST(PersistentTest, AssignWithoutSupportNamesBothClasses)
{
    TApple apple;
    TPear pear;
    try {
        apple.Assign(pear);
        FAIL() << "expected EConvertError";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TPear to a TApple");
    }
}

TEST(PersistentTest, FormatMessageReplacesOnlyPercentS)
{
    EXPECT_EQ(FormatMessage("Unable to write to %s", {"/x/kolvane.txt"}), "Unable to write to /x/kolvane.txt");
    // Only %s is replaced, in order; %d stays as written, and a %s left without an argument stays
    // too.
    EXPECT_EQ(FormatMessage("%d %s %s", {"a"}), "%d a %s");
}
