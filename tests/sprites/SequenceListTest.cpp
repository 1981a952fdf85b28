/*
 * Tests TSequenceList, its TSequence items and their TFrameRef steps, mostly through their binary
 * data block. The block is a 16-bit little-endian count of sequences. Each sequence is an 81-byte
 * TName and a 16-bit step count. Each step is a name, 16-bit DX and DY, a 16-bit DZ when the
 * owning sprite's About text allows it, and 6 Real6 time bytes. The helpers build such blocks byte
 * by byte, so the tests can compare exact output and feed short or damaged input. Lookup, GetStep
 * and Assign are checked as well.
 */
#include "sprites/SequenceList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "sprites/FrameList.h"
#include "sprites/Sprite.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first. For a negative value the masks give two's-complement bytes; for
// example, -3 gives 0xFD, 0xFF.
void PutInt16(Bytes& out, int v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Always writes 81 bytes: the length byte, then 80 name bytes, cut or zero-padded. A lengthByte of
// 0 or more overrides the real length, so a test can write, for example, 200 in front of an
// 80-character name.
void PutName(Bytes& out, const std::string& name, int lengthByte = -1)
{
    out.push_back(static_cast<std::uint8_t>(lengthByte < 0 ? name.size() : lengthByte));
    for (int i = 0; i < 80; ++i)
        out.push_back(i < static_cast<int>(name.size()) ? static_cast<std::uint8_t>(name[i]) : 0);
}

void PutTime(Bytes& out, double seconds)
{
    const auto b = Real6::FromDouble(seconds).Bytes();
    out.insert(out.end(), b.begin(), b.end());
}

// One frame-reference record; without DZ it is the old 91-byte form.
void PutStep(Bytes& out, const std::string& frame, int dx, int dy, const int* dz, double time)
{
    PutName(out, frame);
    PutInt16(out, dx);
    PutInt16(out, dy);
    if (dz)
        PutInt16(out, *dz);
    PutTime(out, time);
}

// Builds a step tied to the sequence's sprite and hands the pointer to seq. It is not freed here.
TFrameRef* AddStep(TSequence& seq, const std::string& frame, int dx, int dy, int dz, double time)
{
    auto* step = new TFrameRef(seq.Sprite());
    step->SetName(TName(frame));
    step->SetDX(dx);
    step->SetDY(dy);
    step->SetDZ(dz);
    step->SetTime(Real6::FromDouble(time));
    seq.Add(step);
    return step;
}

// The list of the worked example: Walk, two steps.
void FillWalk(TSequenceList& list)
{
    auto* walk = new TSequence(list.Sprite());
    walk->SetName(TName("Walk"));
    AddStep(*walk, "step1", 4, 0, 0, 0.25);
    AddStep(*walk, "step2", 4, -1, 2, 0.5);
    list.Add(walk);
}

// Returns exactly the bytes WriteData produced.
Bytes Write(const TSequenceList& list)
{
    TMemoryStream s;
    list.WriteData(s);
    return s.Bytes();
}

// The stream is limited to the given bytes, so reading past them fails. The read position is
// recorded even when ReadData throws, and the exception is then passed on.
void Read(TSequenceList& list, const Bytes& bytes, std::int64_t* consumed = nullptr)
{
    TFixedBlockStream s(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    try {
        list.ReadData(s);
    } catch (...) {
        if (consumed)
            *consumed = s.Position();
        throw;
    }
    if (consumed)
        *consumed = s.Position();
}

// The list is the sprite's own sequence list, so About text set on the sprite decides how its
// steps are read.
class SequenceListTest : public ::testing::Test {
protected:
    TSprite sprite{nullptr};
    TSequenceList& list = *sprite.SequenceList();
};
} // namespace

// A count of 0 ends the read after 2 bytes, so the trailing 0xAA is left unread.
TEST_F(SequenceListTest, EmptyListIsTwoZeroBytesBothWays)
{
    EXPECT_EQ(Write(list), (Bytes{0, 0}));
    std::int64_t consumed = 0;
    Read(list, Bytes{0, 0, 0xAA}, &consumed);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(consumed, 2);
}

TEST_F(SequenceListTest, WalkWritesItsExactBytesAndReadsBackEqual)
{
    FillWalk(list);
    const Bytes written = Write(list);

    Bytes expected;
    PutInt16(expected, 1);
    PutName(expected, "Walk");
    PutInt16(expected, 2);
    const int zero = 0, two = 2;
    PutStep(expected, "step1", 4, 0, &zero, 0.25);
    PutStep(expected, "step2", 4, -1, &two, 0.5);
    // 2 (count) + 81 (name) + 2 (step count) + 2 x 93 (steps) = 271.
    ASSERT_EQ(expected.size(), 271u);
    EXPECT_EQ(written, expected);

    TSprite other(nullptr);
    TSequenceList& copy = *other.SequenceList();
    Read(copy, written);
    ASSERT_EQ(copy.Count(), 1);
    TSequence* walk = copy.Items(0);
    EXPECT_EQ(walk->Name(), TName("Walk"));
    // Items read into another sprite's list belong to that sprite, down to the steps.
    EXPECT_EQ(walk->Sprite(), &other);
    ASSERT_EQ(walk->Count(), 2);
    const TFrameRef* s2 = walk->Items(1);
    EXPECT_EQ(s2->Name(), TName("step2"));
    EXPECT_EQ(s2->DX(), 4);
    EXPECT_EQ(s2->DY(), -1);
    EXPECT_EQ(s2->DZ(), 2);
    EXPECT_EQ(s2->Time().ToDouble(), 0.5);
    EXPECT_EQ(s2->Sprite(), &other);
    EXPECT_EQ(Write(copy), written);
}

// ReadData appends to what the list already holds, so reading the list's own bytes gives two
// "Walk" sequences.
TEST_F(SequenceListTest, ReadingAppendsToWhatTheListHolds)
{
    FillWalk(list);
    const Bytes once = Write(list);
    Read(list, once);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->Name(), TName("Walk"));
}

// Under About "1.1a" a step has no DZ: 81 + 2 + 2 + 6 = 91 bytes, with the time at offset 85. DZ
// then reads as 0.
TEST_F(SequenceListTest, OldDataHasNoDepthAndReadsTheTimeAtOffset85)
{
    sprite.SetAbout("1.1a");
    Bytes bytes;
    PutInt16(bytes, 1);
    PutName(bytes, "Walk");
    PutInt16(bytes, 1);
    PutStep(bytes, "step1", 4, -1, nullptr, 0.25);
    ASSERT_EQ(bytes.size(), 2u + 81 + 2 + 91);

    std::int64_t consumed = 0;
    Read(list, bytes, &consumed);
    EXPECT_EQ(consumed, static_cast<std::int64_t>(bytes.size()));
    const TFrameRef* step = list.Items(0)->Items(0);
    EXPECT_EQ(step->DX(), 4);
    EXPECT_EQ(step->DY(), -1);
    EXPECT_EQ(step->DZ(), 0);
    EXPECT_EQ(step->Time().ToDouble(), 0.25);
}

// Per the table, "1.1b", "1.1c", "1.1d" and "1.2" mean a depth field, while "1.1", "1.1a", "1.10",
// "", "1.0z" and a null sprite mean none.
TEST_F(SequenceListTest, TheAboutTextDecidesTheRecordForm)
{
    struct Case {
        const char* about;
        bool hasDepth;
    };
    const Case cases[] = {{"1.1b", true}, {"1.1d", true}, {"1.2", true},  {"1.1c", true}, {"1.1", false},
                          {"1.1a", false}, {"1.10", false}, {"", false}, {"1.0z", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        TSprite owner(nullptr);
        owner.SetAbout(c.about);
        EXPECT_EQ(TFrameRef::HasDepthField(&owner), c.hasDepth);

        // A record with DZ 7 and then 6 bytes of time: the old form takes the
        // DZ bytes as the start of the time.
        Bytes bytes;
        const int dz = 7;
        PutStep(bytes, "f", 1, 2, &dz, 1.0);
        TFrameRef step(&owner);
        TFixedBlockStream s(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        step.ReadData(s);
        // The 93-byte record holds DZ 7. The old form stops at 91, reading the DZ bytes and the
        // first four time bytes as its time.
        EXPECT_EQ(s.Position(), c.hasDepth ? 93 : 91);
        EXPECT_EQ(step.DZ(), c.hasDepth ? 7 : 0);
    }
    EXPECT_FALSE(TFrameRef::HasDepthField(nullptr));
}

// A zero first time byte reads as 0.0, yet the other bytes are written back unchanged. This shows
// that the step keeps the 6 time bytes as read rather than rebuilding them from the value.
TEST_F(SequenceListTest, TimeBytesAreKeptAsTheyCame)
{
    Bytes bytes;
    PutInt16(bytes, 1);
    PutName(bytes, "s");
    PutInt16(bytes, 1);
    PutName(bytes, "f");
    PutInt16(bytes, 0);
    PutInt16(bytes, 0);
    PutInt16(bytes, 0);
    const Bytes time = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bytes.insert(bytes.end(), time.begin(), time.end());

    Read(list, bytes);
    const TFrameRef* step = list.Items(0)->Items(0);
    EXPECT_EQ(step->Time().ToDouble(), 0.0);
    EXPECT_EQ(Write(list), bytes);
}

// A name length byte of 200 reads as 80.
TEST_F(SequenceListTest, NameLengthAbove80ReadsAs80)
{
    Bytes bytes;
    PutInt16(bytes, 1);
    PutName(bytes, std::string(80, 'n'), 200);
    PutInt16(bytes, 0);
    Read(list, bytes);
    EXPECT_EQ(list.Items(0)->Name().Length(), 80);
    EXPECT_EQ(list.Items(0)->Name().Text(), std::string(80, 'n'));
}

// A sequence count of -3 reads nothing more. A step count of -1 appends the sequence with no steps
// and leaves the following name unread: 2 + 81 + 2 = 85 bytes consumed.
TEST_F(SequenceListTest, CountsOfZeroOrBelowReadNothingMore)
{
    Bytes bytes;
    PutInt16(bytes, -3);
    std::int64_t consumed = 0;
    Read(list, bytes, &consumed);
    EXPECT_EQ(list.Count(), 0);

    Bytes seq;
    PutInt16(seq, 1);
    PutName(seq, "s");
    PutInt16(seq, -1);
    PutName(seq, "ignored");
    Read(list, seq, &consumed);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->Count(), 0);
    EXPECT_EQ(consumed, 2 + 81 + 2);
}

// With 3 sequences announced, the first full sequence is appended before the read fails on the
// lone 0x41 byte. It keeps both of its steps.
TEST_F(SequenceListTest, ABlockThatEndsEarlyKeepsTheCompleteItemsBeforeIt)
{
    FillWalk(list);
    Bytes bytes = Write(list);
    bytes[0] = 3; // three sequences announced, one present
    bytes.push_back(0x41);

    TSprite other(nullptr);
    TSequenceList& copy = *other.SequenceList();
    try {
        Read(copy, bytes);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message, "Stream read error");
    }
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Items(0)->Count(), 2);

    // A sequence whose last step is cut short is not appended.
    Bytes cut = Write(list);
    // Cutting 3 bytes breaks the last step. The only sequence is then never appended, since a
    // sequence is added only once all its steps are read.
    cut.resize(cut.size() - 3);
    TSprite third(nullptr);
    EXPECT_THROW(Read(*third.SequenceList(), cut), EReadError);
    EXPECT_EQ(third.SequenceList()->Count(), 0);
}

// Counts of 0x7FFF in a block of 87 bytes fail as soon as the bytes run out, and the list stays
// empty.
TEST_F(SequenceListTest, HugeCountsInATinyBlockFailCleanly)
{
    Bytes bytes;
    PutInt16(bytes, 0x7FFF);
    PutName(bytes, "s");
    PutInt16(bytes, 0x7FFF);
    EXPECT_THROW(Read(list, bytes), EReadError);
    EXPECT_EQ(list.Count(), 0);
}

// IndexOf and SequenceByName fold only A to Z. All other bytes must match exactly, and a trailing
// space or a prefix is no match. The first of "Walk" and "WALK" wins.
TEST_F(SequenceListTest, LookupIgnoresTheCaseOfAToZOnly)
{
    for (const char* name : {"Walk", "WALK", "\xE9t\xE9", "Run_1"}) {
        auto* seq = new TSequence(&sprite);
        seq->SetName(TName(name));
        list.Add(seq);
    }
    EXPECT_EQ(list.IndexOf(TName("walk")), 0);
    EXPECT_EQ(list.IndexOf(TName("WALK")), 0);
    EXPECT_EQ(list.SequenceByName(TName("wAlK")), list.Items(0));
    EXPECT_EQ(list.IndexOf(TName("\xE9T\xE9")), 2);
    EXPECT_EQ(list.IndexOf(TName("\xC9T\xC9")), -1); // accented capitals are other bytes
    EXPECT_EQ(list.IndexOf(TName("run_1")), 3);
    EXPECT_EQ(list.IndexOf(TName("Walk ")), -1);
    EXPECT_EQ(list.IndexOf(TName("Wal")), -1);
}

// The asked name is cut to 80, so 90 'A' matches 80 'a' once case is folded.
TEST_F(SequenceListTest, LookupCutsTheAskedNameTo80)
{
    auto* seq = new TSequence(&sprite);
    seq->SetName(TName(std::string(80, 'a')));
    list.Add(seq);
    EXPECT_EQ(list.IndexOf(TName(std::string(90, 'A'))), 0);
}

// A missing name throws ESprite, and the message quotes the asked name.
TEST_F(SequenceListTest, SequenceByNameNamesTheMissingSequence)
{
    FillWalk(list);
    try {
        list.SequenceByName(TName("Run"));
        FAIL() << "no error";
    } catch (const ESprite& e) {
        EXPECT_EQ(e.Message, "SequenceByName: Run not found");
    }
}

TEST_F(SequenceListTest, NewSequenceIsNamedNewSequenceAndEmpty)
{
    TSequence seq(&sprite);
    EXPECT_EQ(seq.Name(), TName("New Sequence"));
    EXPECT_EQ(seq.Count(), 0);
    EXPECT_EQ(seq.Sprite(), &sprite);
}

// GetStep looks up the step's frame name in the sprite's frame list with case mattering. "step1"
// finds no frame (-1) though "Step1" exists, and "step2" is frame 2. DX, DY, DZ and the time are
// still filled in for the unresolved step. Index 2 is past the two steps and throws EListError.
TEST_F(SequenceListTest, GetStepResolvesFrameNamesWithCaseMattering)
{
    TBitmap picture(2, 2);
    sprite.FrameList()->Add(TName("other"), picture);
    sprite.FrameList()->Add(TName("Step1"), picture);
    sprite.FrameList()->Add(TName("step2"), picture);
    TSequence seq(&sprite);
    AddStep(seq, "step1", 3, -4, 5, 0.5);
    AddStep(seq, "step2", 0, 0, 0, 0.1);

    int frame = 0, dx = 0, dy = 0, dz = 0;
    double time = 0;
    seq.GetStep(0, frame, dx, dy, dz, time);
    EXPECT_EQ(frame, -1);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, -4);
    EXPECT_EQ(dz, 5);
    EXPECT_EQ(time, 0.5);
    seq.GetStep(1, frame, dx, dy, dz, time);
    EXPECT_EQ(frame, 2);
    EXPECT_THROW(seq.GetStep(2, frame, dx, dy, dz, time), EListError);
}

// Assign drops the list's stale sequence and copies new sequence and step objects. The copies
// point at the source's sprite, as does the list itself, so the target list no longer points at
// its own sprite.
TEST_F(SequenceListTest, AssignCopiesEverythingIncludingTheSprite)
{
    FillWalk(list);
    TSprite other(nullptr);
    TSequenceList& copy = *other.SequenceList();
    auto* stale = new TSequence(&other);
    copy.Add(stale);

    copy.Assign(list);
    EXPECT_EQ(copy.Sprite(), &sprite);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_NE(copy.Items(0), list.Items(0));
    EXPECT_EQ(copy.Items(0)->Sprite(), &sprite);
    EXPECT_EQ(copy.Items(0)->Items(1)->Sprite(), &sprite);
    EXPECT_EQ(Write(copy), Write(list));
}

// Each of the three classes takes only its own class in Assign and throws EConvertError otherwise.
// The message names both classes.
TEST_F(SequenceListTest, AssignFromAnotherClassFails)
{
    TSequence seq(&sprite);
    try {
        list.Assign(seq);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Cannot assign a TSequence to a TSequenceList");
    }
    TFrameRef step(&sprite);
    EXPECT_THROW(seq.Assign(list), EConvertError);
    EXPECT_THROW(step.Assign(seq), EConvertError);
}

TEST_F(SequenceListTest, EachClassDeclaresItsDataBlock)
{
    FillWalk(list);
    TSequence& walk = *list.Items(0);
    TFrameRef& step = *walk.Items(0);
    TPersistent* objects[] = {&list, &walk, &step};
    // A whole sequence is written without a leading count: 81 + 2 + 2 x 93 = 269 bytes. One step
    // is 93 bytes.
    const std::size_t sizes[] = {271, 81 + 2 + 2 * 93, 93};
    for (int i = 0; i < 3; ++i) {
        TFiler filer;
        objects[i]->DefineProperties(filer);
        const TBinaryProperty* data = filer.Find("Data");
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->HasData);
        TMemoryStream s;
        data->Writer(s);
        EXPECT_EQ(s.Bytes().size(), sizes[i]);
    }
}
