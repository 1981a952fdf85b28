#pragma once

#include <cstdint>

#include "platform/classes/Persistent.h"
#include "sprites/Name.h"
#include "sprites/Real6.h"

class TSprite;
class TStream;

// One step of a sequence: the name of the frame it shows, how long (Time, in
// seconds) and the move (DX, DY, DZ) applied when the step ends. The frame is
// looked up by name in the frame list of the step's sprite, whose About text
// also tells which record form the step was stored in.
class TFrameRef : public TPersistent {
public:
    KV_CLASS_NAME(TFrameRef)

    // The record size of data older than "1.1b" (no DZ) and of newer data.
    static constexpr int OldRecordSize = 91;
    static constexpr int RecordSize = 93;

    explicit TFrameRef(TSprite* sprite) : sprite_(sprite) {}

    void DefineProperties(TFiler& filer) override;
    // From another frame reference: Name, Sprite, DX, DY, DZ and Time.
    void Assign(const TPersistent& source) override;

    const TName& Name() const { return name_; }
    void SetName(const TName& name) { name_ = name; }
    TSprite* Sprite() const { return sprite_; }
    int DX() const { return dx_; }
    int DY() const { return dy_; }
    int DZ() const { return dz_; }
    // Each keeps the low 16 bits.
    void SetDX(int v) { dx_ = static_cast<std::int16_t>(v); }
    void SetDY(int v) { dy_ = static_cast<std::int16_t>(v); }
    void SetDZ(int v) { dz_ = static_cast<std::int16_t>(v); }
    const Real6& Time() const { return time_; }
    void SetTime(const Real6& time) { time_ = time; }

    // The index of the named frame in the sprite's frame list (case matters),
    // or -1. Needs a sprite.
    int ResolveFrame() const;

    // One record: Name (81 bytes), DX, DY, DZ (2 bytes each) and Time (6).
    // Data older than "1.1b", or read without a sprite, has no DZ, which then
    // reads as 0.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;

    // Whether the data Sprite holds is "1.1b" or later: its About text
    // compared byte by byte, a proper prefix counting as less. No sprite
    // means the empty text.
    static bool HasDepthField(const TSprite* sprite);

private:
    TName name_;
    TSprite* sprite_;
    std::int16_t dx_ = 0;
    std::int16_t dy_ = 0;
    std::int16_t dz_ = 0;
    Real6 time_;
};
