/*
 * String helpers for suffixes and choices, and a check that reads a bitmap file's headers to tell
 * whether it has at most 8 bits per pixel.
 */
#include "saver/saverutil.h"

#include <array>
#include <cstdint>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"

bool EndsWithStr(std::string_view text, std::string_view suffix)
{
    // An empty suffix always matches; for "pic.bmp" and ".bmp" the size check passes (7 >= 4) and
    // substr(3) is compared.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string ChooseStr(bool flag, std::string_view a, std::string_view b)
{
    return std::string(flag ? a : b);
}

std::string AppendIfMissing(std::string_view text, std::string_view suffix)
{
    // Both candidates are built before ChooseStr picks one, so the concatenation happens even when
    // the suffix is present: "pic" gives "pic.bmp", "pic.bmp" stays as it is.
    return ChooseStr(EndsWithStr(text, suffix), text, std::string(text) + std::string(suffix));
}

bool IsBitmap8Bits(const std::string& fileName)
{
    const Exception invalid("IsBitmap8Bits: Invalid bitmap format");
    // The picture may be anyone's file: never follow a final link, never
    // wait on a FIFO or device.
    TFileStream stream(fileName, TFileMode::fmOpenReadRegular);
    std::array<std::uint8_t, 14> fileHeader{};
    auto hasMark = [&] { return fileHeader[0] == 'B' && fileHeader[1] == 'M'; };
    // A short read or a missing mark at offset 0 does not fail yet; the second try at offset 12
    // decides.
    if (stream.Read(fileHeader.data(), fileHeader.size()) != static_cast<std::int64_t>(fileHeader.size()) ||
        !hasMark()) {
        // Some files carry the header 12 bytes in.
        stream.SetPosition(12);
        fileHeader.fill(0);
        if (stream.Read(fileHeader.data(), fileHeader.size()) != static_cast<std::int64_t>(fileHeader.size()) ||
            !hasMark())
            throw invalid;
    }
    std::array<std::uint8_t, 40> infoHeader{};
    if (stream.Read(infoHeader.data(), infoHeader.size()) != static_cast<std::int64_t>(infoHeader.size()))
        throw invalid;
    // Bytes 14 and 15 of the info header hold the bit count, low byte first: 08 00 gives 8
    // (accepted), 18 00 gives 24 (refused).
    unsigned bitCount = infoHeader[14] | (infoHeader[15] << 8);
    return bitCount <= 8;
}
