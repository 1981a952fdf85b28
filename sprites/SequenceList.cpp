/*
 * Keeps a sprite's sequences in one owned list. Lookups compare names byte by byte, folding only a
 * to z to upper case. The form streams the whole list through the binary property Data, which
 * hands each record to the sequence's own reader and writer. Every sequence created here, whether
 * copied or read, is bound to this list's sprite.
 */
#include "sprites/SequenceList.h"

#include <memory>

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "sprites/Sprite.h"

namespace {
char UpCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameUpCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpCase(a[i]) != UpCase(b[i]))
            return false;
    return true;
}
} // namespace

void TSequenceList::DefineProperties(TFiler& filer)
{
    TPersistentList::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, true);
}

void TSequenceList::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TSequenceList*>(&source);
    if (!other) {
        TPersistentList::Assign(source);
        return;
    }
    // Self-assignment returns early, because Clear below would otherwise empty the source before
    // it is copied.
    if (other == this)
        return;
    sprite_ = other->sprite_;
    Clear();
    for (int i = 0; i < other->Count(); ++i) {
        // The unique_ptr owns the new sequence until Add takes it, so an exception from its Assign
        // frees it.
        auto sequence = std::make_unique<TSequence>(sprite_);
        sequence->Assign(*other->Items(i));
        Add(sequence.release());
    }
}

int TSequenceList::IndexOf(const TName& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameUpCase(Items(i)->Name().View(), name.View()))
            return i;
    return -1;
}

TSequence* TSequenceList::SequenceByName(const TName& name) const
{
    const int index = IndexOf(name);
    if (index < 0)
        throw ESprite("SequenceByName: " + name.Text() + " not found");
    return Items(index);
}

void TSequenceList::ReadData(TStream& stream)
{
    // A negative count reads no sequences.
    const int count = stream.ReadInt16();
    for (int i = 0; i < count; ++i) {
        // A sequence whose record ends early throws from ReadData while still held here, so it is
        // freed and never added.
        auto sequence = std::make_unique<TSequence>(sprite_);
        sequence->ReadData(stream);
        Add(sequence.release());
    }
}

void TSequenceList::WriteData(TStream& stream) const
{
    stream.WriteInt16(static_cast<std::int16_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        Items(i)->WriteData(stream);
}
