/*
 * Stores and restores one sequence step as the binary property "Data": a fixed record of name, DX,
 * DY, optional DZ and time. Reading asks the owning sprite's About text whether the record holds
 * DZ, while writing always includes it. Assign copies every field, the sprite pointer too, and
 * ResolveFrame turns the stored name into a frame index through that sprite's frame list.
 */
#include "sprites/FrameRef.h"

#include <string_view>

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "sprites/FrameList.h"
#include "sprites/Sprite.h"

void TFrameRef::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, true);
}

void TFrameRef::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TFrameRef*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    name_ = other->name_;
    sprite_ = other->sprite_;
    dx_ = other->dx_;
    dy_ = other->dy_;
    dz_ = other->dz_;
    time_ = other->time_;
}

int TFrameRef::ResolveFrame() const
{
    // Dereferences sprite_ unchecked, so a step made without a sprite cannot resolve.
    return sprite_->FrameList()->IndexOf(name_);
}

bool TFrameRef::HasDepthField(const TSprite* sprite)
{
    // std::string_view compares as unsigned bytes, a proper prefix first.
    const std::string_view version = sprite ? std::string_view(sprite->AboutField()) : std::string_view();
    // "1.1" is a proper prefix of "1.1b" and counts as less; "1.2" counts as greater.
    return version.compare("1.1b") >= 0;
}

void TFrameRef::ReadData(TStream& stream)
{
    // Into locals first, so a record that ends early changes nothing.
    const bool hasDepth = HasDepthField(sprite_);
    const TName name = TName::Read(stream);
    const std::int16_t dx = stream.ReadInt16();
    const std::int16_t dy = stream.ReadInt16();
    const std::int16_t dz = hasDepth ? stream.ReadInt16() : std::int16_t{0};
    std::array<std::uint8_t, 6> time{};
    stream.ReadBuffer(time.data(), static_cast<std::int64_t>(time.size()));
    name_ = name;
    dx_ = dx;
    dy_ = dy;
    dz_ = dz;
    time_ = Real6(time);
}

// DZ is written whatever the sprite's About text says, so every record written is 81 + 2 + 2 + 2 +
// 6 = 93 bytes.
void TFrameRef::WriteData(TStream& stream) const
{
    name_.Write(stream);
    stream.WriteInt16(dx_);
    stream.WriteInt16(dy_);
    stream.WriteInt16(dz_);
    stream.WriteBuffer(time_.Bytes().data(), static_cast<std::int64_t>(time_.Bytes().size()));
}
