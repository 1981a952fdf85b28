/*
 * Stores a named list of steps as the binary property "Data": the 81-byte name, a signed 16-bit
 * count, then one TFrameRef record per step. Each step is made for this sequence's sprite, so its
 * record form follows that sprite's About text. GetStep looks a step's frame up by name and
 * converts its time to a double.
 */
#include "sprites/Sequence.h"

#include <memory>

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"

void TSequence::DefineProperties(TFiler& filer)
{
    TPersistentList::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, true);
}

void TSequence::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TSequence*>(&source);
    if (!other) {
        TPersistentList::Assign(source);
        return;
    }
    if (other == this)
        return;
    name_ = other->name_;
    sprite_ = other->sprite_;
    Clear();
    for (int i = 0; i < other->Count(); ++i) {
        auto step = std::make_unique<TFrameRef>(sprite_);
        step->Assign(*other->Items(i));
        Add(step.release());
    }
}

void TSequence::GetStep(int index, int& frameIndex, int& dx, int& dy, int& dz, double& time) const
{
    const TFrameRef* step = Items(index);
    // -1 when no frame of the sprite carries the step's name.
    frameIndex = step->ResolveFrame();
    dx = step->DX();
    dy = step->DY();
    dz = step->DZ();
    time = step->Time().ToDouble();
}

void TSequence::ReadData(TStream& stream)
{
    name_ = TName::Read(stream);
    // The steps already held are not cleared first; a count of 0 or below reads no records.
    const int count = stream.ReadInt16();
    for (int i = 0; i < count; ++i) {
        auto step = std::make_unique<TFrameRef>(sprite_);
        // When a record read throws, step still owns the half-read object and frees it, and the
        // steps added before stay in the list.
        step->ReadData(stream);
        Add(step.release());
    }
}

void TSequence::WriteData(TStream& stream) const
{
    name_.Write(stream);
    stream.WriteInt16(static_cast<std::int16_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        Items(i)->WriteData(stream);
}
