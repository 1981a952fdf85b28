/*
 * Builds, reads and writes the 81-byte name form, each path clamping the length byte to 80.
 */
#include "sprites/Name.h"

#include <algorithm>
#include <cstring>

#include "platform/classes/Streams.h"

// bytes_ starts zeroed, so a 100-character text keeps its first 80 and no byte after them is set.
TName::TName(std::string_view text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), MaxLength);
    bytes_[0] = static_cast<std::uint8_t>(length);
    if (length > 0)
        std::memcpy(bytes_.data() + 1, text.data(), length);
}

TName TName::FromStored(const StoredForm& bytes)
{
    TName name;
    // A stored length byte of 200 becomes 80; copying only that many bytes leaves the tail zero.
    const int length = std::min<int>(bytes[0], MaxLength);
    name.bytes_[0] = static_cast<std::uint8_t>(length);
    std::copy_n(bytes.begin() + 1, length, name.bytes_.begin() + 1);
    return name;
}

TName TName::Read(TStream& stream)
{
    StoredForm bytes;
    stream.ReadBuffer(bytes.data(), StoredSize);
    return FromStored(bytes);
}

void TName::Write(TStream& stream) const
{
    stream.WriteBuffer(bytes_.data(), StoredSize);
}
