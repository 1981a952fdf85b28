// Feeds arbitrary bytes to a sprite's sequence-list reader. The first byte
// picks the sprite's About text, and so the record form (with or without DZ);
// the rest is the "Data" block. Whatever reads completely must write in the
// new record form, read back as "1.1d" data, and write the same bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"
#include "sprites/SequenceList.h"
#include "sprites/Spriteob.h"

namespace {
const char* const Versions[] = {"1.1d", "1.1a", "", "1.1b", "1.1", "1.2"};

std::vector<std::uint8_t> Write(const TSequenceList& list)
{
    TMemoryStream s;
    list.WriteData(s);
    return s.Bytes();
}

std::size_t ExpectedSize(const TSequenceList& list)
{
    std::size_t size = 2;
    for (int i = 0; i < list.Count(); ++i)
        size += 81 + 2 + 93 * static_cast<std::size_t>(list.Items(i)->Count());
    return size;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    TSprite sprite(nullptr);
    sprite.SetAbout(Versions[data[0] % (sizeof(Versions) / sizeof(Versions[0]))]);
    TSequenceList& list = *sprite.SequenceList();
    TFixedBlockStream in(data + 1, static_cast<std::int64_t>(size - 1));
    try {
        list.ReadData(in);
    } catch (const EReadError&) {
        // Cut short: what was read completely stays and must still work.
    }

    for (int i = 0; i < list.Count(); ++i) {
        const TSequence* seq = list.Items(i);
        if (list.IndexOf(seq->Name()) > i)
            std::abort();
        for (int j = 0; j < seq->Count(); ++j) {
            int frame = 0, dx = 0, dy = 0, dz = 0;
            double time = 0;
            seq->GetStep(j, frame, dx, dy, dz, time);
            if (frame != -1)
                std::abort();
        }
    }

    const std::vector<std::uint8_t> once = Write(list);
    if (once.size() != ExpectedSize(list))
        std::abort();
    TSprite again(nullptr);
    TFixedBlockStream back(once.data(), static_cast<std::int64_t>(once.size()));
    again.SequenceList()->ReadData(back);
    if (back.Position() != back.Size() || Write(*again.SequenceList()) != once)
        std::abort();
    return 0;
}
