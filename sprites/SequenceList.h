#pragma once

#include "sprites/Name.h"
#include "sprites/PersistentList.h"
#include "sprites/Sequence.h"

class TSprite;
class TStream;

// All sequences of one sprite (owned), stored with the form as the binary
// property "Data". Names need not be unique; a lookup finds the first.
class TSequenceList : public TPersistentList {
public:
    KV_CLASS_NAME(TSequenceList)

    explicit TSequenceList(TSprite* sprite) : sprite_(sprite) {}
    ~TSequenceList() override = default;

    // Declares "Data", stored always (an empty list too).
    void DefineProperties(TFiler& filer) override;
    // From another sequence list: its sprite, and a copy of each sequence.
    void Assign(const TPersistent& source) override;

    TSprite* Sprite() const { return sprite_; }
    // EListError outside 0 .. Count - 1.
    TSequence* Items(int index) const { return static_cast<TSequence*>(Item(index)); }
    // Takes ownership of Sequence and returns its index.
    int Add(TSequence* sequence) { return AddItem(sequence); }

    // The first sequence whose name equals Name (cut to 80) when the letters
    // a to z are taken as A to Z; every other byte must match. -1 for none.
    int IndexOf(const TName& name) const;
    // The sequence IndexOf finds; ESprite "SequenceByName: <name> not found"
    // when there is none.
    TSequence* SequenceByName(const TName& name) const;

    // A signed 16-bit count, then the sequence records. Reading appends; a
    // block that ends early raises EReadError and keeps the complete
    // sequences read before.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;

private:
    TSprite* sprite_;
};
