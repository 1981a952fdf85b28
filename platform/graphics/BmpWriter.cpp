/*
 * Serialises a TBitmap as an uncompressed BMP. FileSize adds the two header sizes, the colour
 * table and Stride times Height. WriteFile puts both headers and the palette into one buffer, then
 * streams the rows, last row first. WriteDataForm writes FileSize as a signed 32-bit count, then
 * the file, so FileSize and WriteFile must agree on the layout.
 */
#include "platform/graphics/BmpWriter.h"

#include <vector>

#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"

namespace {

constexpr std::int64_t FileHeaderSize = 14;
constexpr std::int64_t InfoHeaderSize = 40;

// A paletted format gets 2 to the power of its bits per pixel entries, for example 256 at 8 bits;
// true-colour formats get none.
std::int64_t TableEntries(TPixelFormat pf)
{
    return IsPaletted(pf) ? std::int64_t{1} << BitsPerPixel(pf) : 0;
}

// Low byte first; only the low 16 bits of V are written.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::int64_t BmpWriter::FileSize(const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return 0;
    // Example: a 10 x 3 bitmap at 8 bits with a 12-byte stride gives 14 + 40 + 1024 + 36 = 1114.
    return FileHeaderSize + InfoHeaderSize + 4 * TableEntries(bitmap.PixelFormat()) +
           static_cast<std::int64_t>(bitmap.Stride()) * bitmap.Height();
}

void BmpWriter::WriteFile(TStream& stream, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    const TPixelFormat pf = bitmap.PixelFormat();
    const std::int64_t entries = TableEntries(pf);
    const std::int64_t pixelBytes = static_cast<std::int64_t>(bitmap.Stride()) * bitmap.Height();

    std::vector<std::uint8_t> head;
    head.reserve(static_cast<std::size_t>(FileHeaderSize + InfoHeaderSize + 4 * entries));
    head.push_back('B');
    head.push_back('M');
    Put32(head, static_cast<std::uint32_t>(FileSize(bitmap)));
    Put32(head, 0); // two reserved 16-bit fields
    Put32(head, static_cast<std::uint32_t>(FileHeaderSize + InfoHeaderSize + 4 * entries));

    Put32(head, InfoHeaderSize);
    Put32(head, static_cast<std::uint32_t>(bitmap.Width()));
    Put32(head, static_cast<std::uint32_t>(bitmap.Height())); // positive: rows bottom-up
    Put16(head, 1);                                           // planes
    Put16(head, static_cast<std::uint32_t>(BitsPerPixel(pf)));
    Put32(head, 0); // uncompressed
    Put32(head, static_cast<std::uint32_t>(pixelBytes));
    Put32(head, 0); // pixels per metre, x and y
    Put32(head, 0);
    Put32(head, 0); // colours used: the full table
    Put32(head, 0); // colours important: all
    // Entries are held in file order already, so they are written unchanged.
    const std::uint32_t* colours = entries ? bitmap.Palette()->Pixels32() : nullptr;
    for (std::int64_t i = 0; i < entries; ++i)
        Put32(head, colours[i]);
    stream.WriteBuffer(head.data(), static_cast<std::int64_t>(head.size()));

    // The positive height in the header declares bottom-up rows, so ScanLine(Height - 1) is
    // written first, each a whole Stride.
    for (int y = bitmap.Height() - 1; y >= 0; --y)
        stream.WriteBuffer(bitmap.ScanLine(y), static_cast<std::int64_t>(bitmap.Stride()));
}

void BmpWriter::WriteDataForm(TStream& stream, const TBitmap& bitmap)
{
    stream.WriteInt32(static_cast<std::int32_t>(FileSize(bitmap)));
    WriteFile(stream, bitmap);
}
