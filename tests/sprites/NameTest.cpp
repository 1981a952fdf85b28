/*
 * Tests TName, whose stored form is 81 bytes: a length byte, then up to 80 characters,
 * zero-padded. Names made from text or from stored bytes are cut to 80. Equality compares length
 * and bytes, case included, with embedded zero bytes counted.
 */
#include "sprites/Name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"

TEST(NameTest, KeepsAtMostEightyCharactersAndZerosTheRest)
{
    const std::string longText(85, 'k');
    const TName cut(longText);
    EXPECT_EQ(cut.Length(), 80);
    EXPECT_EQ(cut.Text(), std::string(80, 'k'));

    const TName name("kolvane");
    const TName::StoredForm& stored = name.Stored();
    EXPECT_EQ(stored[0], 7);
    EXPECT_EQ(std::string(stored.begin() + 1, stored.begin() + 8), "kolvane");
    for (int i = 8; i < TName::StoredSize; ++i)
        EXPECT_EQ(stored[static_cast<std::size_t>(i)], 0) << "byte " << i;
}

// A length byte of 200 is cut to 80. Bytes past the length are not kept: after reading length 2,
// stored[3] is zero though the source held 'x'.
TEST(NameTest, StoredLengthAboveEightyIsCutAndBytesAfterTheNameAreIgnored)
{
    TName::StoredForm bytes;
    bytes.fill('x');
    bytes[0] = 200;
    EXPECT_EQ(TName::FromStored(bytes).Text(), std::string(80, 'x'));

    bytes[0] = 2;
    const TName two = TName::FromStored(bytes);
    EXPECT_EQ(two, TName("xx"));
    EXPECT_EQ(two.Stored()[3], 0);
}

TEST(NameTest, ComparesLengthAndBytesWithCase)
{
    EXPECT_EQ(TName("Kolvane"), TName("Kolvane"));
    EXPECT_NE(TName("Kolvane"), TName("kolvane"));
    EXPECT_NE(TName("Kolvane"), TName("Kolvan"));
    EXPECT_EQ(TName(std::string("a\0b", 3)).Length(), 3);
    EXPECT_NE(TName(std::string("a\0b", 3)), TName("a"));
}

TEST(NameTest, StreamsItsEightyOneBytes)
{
    TMemoryStream stream;
    TName("frame 1").Write(stream);
    ASSERT_EQ(stream.Size(), TName::StoredSize);
    stream.SetPosition(0);
    EXPECT_EQ(TName::Read(stream), TName("frame 1"));

    // One byte short of the 81 makes Read throw EReadError.
    TMemoryStream shortStream(std::vector<std::uint8_t>(80, 0));
    EXPECT_THROW(TName::Read(shortStream), EReadError);
}
