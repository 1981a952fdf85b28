/*
 * WipeText cuts a string to the given length, to empty when none is given, and leaves a shorter
 * string as it is.
 */
#include "saver/SecretText.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(SecretText, WipeTextKeepsThePrefix)
{
    std::string text = "secret text";
    WipeText(text, 6);
    EXPECT_EQ(text, "secret");
    WipeText(text);
    EXPECT_EQ(text, "");
    WipeText(text, 5);
    EXPECT_EQ(text, "");
}

} // namespace
