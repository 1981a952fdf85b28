#pragma once

#include "sprites/FrameRef.h"
#include "sprites/Name.h"
#include "sprites/PersistentList.h"

class TSprite;
class TStream;

// A named list of steps (TFrameRef, owned) in playing order.
class TSequence : public TPersistentList {
public:
    KV_CLASS_NAME(TSequence)

    explicit TSequence(TSprite* sprite) : name_("New Sequence"), sprite_(sprite) {}
    ~TSequence() override = default;

    void DefineProperties(TFiler& filer) override;
    // From another sequence: its name and sprite, and a copy of each step.
    void Assign(const TPersistent& source) override;

    const TName& Name() const { return name_; }
    void SetName(const TName& name) { name_ = name; }
    TSprite* Sprite() const { return sprite_; }

    // EListError outside 0 .. Count - 1.
    TFrameRef* Items(int index) const { return static_cast<TFrameRef*>(Item(index)); }
    // Takes ownership of Step and returns its index.
    int Add(TFrameRef* step) { return AddItem(step); }

    // The step at Index: its frame's index in the sprite's frame list (-1
    // when no frame has that name), its move and its time in seconds.
    void GetStep(int index, int& frameIndex, int& dx, int& dy, int& dz, double& time) const;

    // One sequence record: Name (81 bytes), a signed 16-bit step count, then
    // the steps. Reading appends the steps; one that ends early is dropped,
    // those before it stay.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;

private:
    TName name_;
    TSprite* sprite_;
};
