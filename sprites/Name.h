#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TStream;

// A frame or sequence name: a length byte (0 .. 80) and 80 single-byte
// characters. Every way into a TName keeps at most the first 80 characters,
// and the bytes after the name are always 0, so the 81-byte stored form is
// exactly what the name holds.
class TName {
public:
    static constexpr int MaxLength = 80;
    static constexpr int StoredSize = MaxLength + 1;
    using StoredForm = std::array<std::uint8_t, StoredSize>;

    TName() = default;
    TName(std::string_view text);
    TName(const std::string& text) : TName(std::string_view(text)) {}
    TName(const char* text) : TName(std::string_view(text)) {}

    // From a stored length byte and 80 characters; a length above 80 is cut
    // to 80 and the characters after the name are ignored.
    static TName FromStored(const StoredForm& bytes);
    // Reads or writes the 81 stored bytes at the stream's position.
    static TName Read(TStream& stream);
    void Write(TStream& stream) const;

    int Length() const { return bytes_[0]; }
    std::string_view View() const
    {
        return {reinterpret_cast<const char*>(bytes_.data() + 1), bytes_[0]};
    }
    std::string Text() const { return std::string(View()); }
    const StoredForm& Stored() const { return bytes_; }

    // Same length and same bytes: case matters.
    friend bool operator==(const TName&, const TName&) = default;

private:
    StoredForm bytes_{};
};
