/*
 * Checks "sequences show" on two sequence list blocks. One is written by the sprite classes. The
 * other is built by hand in the older record layout and reads only when --about names an older
 * version.
 */
#include <gtest/gtest.h>

#include "platform/classes/Streams.h"
#include "sprites/Spriteob.h"
#include "sprites/Sprsqnce.h"
#include "tests/tools/spritetool/SpritetoolFixture.h"

namespace {
TFrameRef* Step(TSprite& sprite, const char* frame, int dx, int dy, int dz, double time)
{
    auto* step = new TFrameRef(&sprite);
    step->SetName(TName(frame));
    step->SetDX(dx);
    step->SetDY(dy);
    step->SetDZ(dz);
    step->SetTime(Real6::FromDouble(time));
    return step;
}

// Count 1, a sequence named Old with one step in the 91-byte form that data
// older than 1.1b has: frame f, DX 3, DY -2, Time 0.5, no DZ.
std::vector<std::uint8_t> OldBlock()
{
    // The count, 1, as two little-endian bytes.
    std::vector<std::uint8_t> b = {1, 0};
    const auto name = [&](const std::string& s) {
        b.push_back(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        // Each name field is a length byte and 80 characters, zero-padded, so it is 81 bytes
        // whatever the name.
        b.insert(b.end(), 80 - s.size(), 0);
    };
    name("Old");
    // Step count 1, in the same two-byte form.
    b.insert(b.end(), {1, 0});
    name("f");
    // DX 3 and DY -2 (0xFFFE) as little-endian 16-bit values, then the six bytes of Time. With the
    // 81-byte name that makes the 91-byte step, and the whole block is 2 + 81 + 2 + 91 = 176
    // bytes.
    b.insert(b.end(), {3, 0, 0xFE, 0xFF, 0x80, 0, 0, 0, 0, 0});
    return b;
}
} // namespace

using SequenceCommandTest = SpritetoolTest;

TEST_F(SequenceCommandTest, ShowListsSequencesAndTheirSteps)
{
    TSprite sprite(nullptr);
    TSequenceList list(&sprite);
    auto* walk = new TSequence(&sprite);
    walk->SetName(TName("Walk"));
    walk->Add(Step(sprite, "step1", 4, 0, 0, 0.25));
    walk->Add(Step(sprite, "step2", 4, -1, 2, 0.1));
    list.Add(walk);
    // An unnamed sequence lists as 'New Sequence' with 0 steps.
    list.Add(new TSequence(&sprite));
    TMemoryStream block;
    list.WriteData(block);
    WriteBytes("seq.dat", block.Bytes());

    const TToolRun run = Run({"sequences", "show", "seq.dat"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "sequences: 2\n"
              "sequence 0: 'Walk', 2 steps\n"
              "  step 0: frame 'step1' DX 4 DY 0 DZ 0 Time 0.25\n"
              "  step 1: frame 'step2' DX 4 DY -1 DZ 2 Time 0.1\n"
              "sequence 1: 'New Sequence', 0 steps\n");

    WriteBytes("none.dat", {0, 0});
    EXPECT_EQ(Run({"sequences", "show", "none.dat"}).Out, "sequences: 0\n");
}

TEST_F(SequenceCommandTest, AboutChoosesTheRecordForm)
{
    WriteBytes("old.dat", OldBlock());
    const std::string oldText = "sequences: 1\nsequence 0: 'Old', 1 step\n  step 0: frame 'f' DX 3 DY -2 DZ 0 Time 0.5\n";
    // An empty version also selects the old record form.
    for (const char* version : {"1.1a", "1.1", ""}) {
        const TToolRun run = Run({"sequences", "show", "old.dat", "--about", version});
        EXPECT_EQ(run.Status, 0) << version << ": " << run.Err;
        EXPECT_EQ(run.Out, oldText) << version;
    }
    // Read as 93-byte records (the default, 1.1d) the old block ends early.
    const TToolRun current = Run({"sequences", "show", "old.dat"});
    // Two more bytes per step mean the reader wants 178 bytes of a 176-byte block, so it fails
    // with status 1 and writes nothing to standard output.
    EXPECT_EQ(current.Status, 1);
    EXPECT_EQ(current.Out, "");
    EXPECT_EQ(current.Err, "spritetool: old.dat: not a valid sequence list block: Stream read error\n");
}
