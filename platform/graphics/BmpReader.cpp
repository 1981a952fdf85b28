#include "platform/graphics/BmpReader.h"

#include <cstring>
#include <limits>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"

namespace {

constexpr std::int64_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic();
}

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

std::int32_t I32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(U32(p));
}

void Skip(TStream& stream, std::int64_t count)
{
    if (count > 0)
        stream.Seek(count, TSeekOrigin::soCurrent);
}

// The device-independent part: info header, colour table, rows. Available is
// the number of bytes of it that the stream holds from its position;
// PixelOffset, when above the end of the colour table, is where the rows
// start (relative to the same position).
void ReadDib(TStream& stream, std::int64_t available, std::int64_t pixelOffset, TBitmap& into)
{
    if (available < InfoHeaderSize)
        Invalid();
    std::uint8_t h[InfoHeaderSize];
    stream.ReadBuffer(h, InfoHeaderSize);
    const std::uint32_t headerSize = U32(h);
    if (headerSize < InfoHeaderSize || headerSize > available)
        Invalid();
    const std::int32_t width = I32(h + 4);
    const std::int32_t rawHeight = I32(h + 8);
    const std::uint16_t planes = U16(h + 12);
    const std::uint16_t bits = U16(h + 14);
    const std::uint32_t compression = U32(h + 16);
    const std::uint32_t colorsUsed = U32(h + 32);

    if (width <= 0 || width > TBitmap::MaxDimension)
        Invalid();
    if (rawHeight == 0 || rawHeight == std::numeric_limits<std::int32_t>::min())
        Invalid();
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    if (height > TBitmap::MaxDimension || planes != 1)
        Invalid();

    TPixelFormat pf;
    switch (bits) {
    case 1: pf = pf1bit; break;
    case 4: pf = pf4bit; break;
    case 8: pf = pf8bit; break;
    case 24: pf = pf24bit; break;
    case 32: pf = pf32bit; break;
    default: Invalid();
    }

    std::int64_t consumed = InfoHeaderSize;
    if (compression == BiBitfields) {
        // Only the layout that plain 32-bit pixels have is taken.
        if (bits != 32)
            Invalid();
        std::uint8_t masks[12];
        if (headerSize >= InfoHeaderSize + 12) {
            stream.ReadBuffer(masks, 12);
            consumed += 12;
        } else {
            if (consumed + (headerSize - InfoHeaderSize) + 12 > available)
                Invalid();
            Skip(stream, headerSize - InfoHeaderSize);
            consumed = headerSize;
            stream.ReadBuffer(masks, 12);
            consumed += 12;
        }
        if (U32(masks) != 0x00FF0000 || U32(masks + 4) != 0x0000FF00 || U32(masks + 8) != 0x000000FF)
            Invalid();
    } else if (compression != BiRgb) {
        Invalid();
    }
    if (consumed < headerSize) {
        Skip(stream, headerSize - consumed);
        consumed = headerSize;
    }

    std::int64_t tableEntries = colorsUsed;
    if (IsPaletted(pf)) {
        const std::int64_t most = std::int64_t{1} << bits;
        if (tableEntries == 0)
            tableEntries = most;
        if (tableEntries > most)
            Invalid();
    }
    const std::int64_t tableBytes = tableEntries * 4;
    if (consumed + tableBytes > available)
        Invalid();

    const std::int64_t rowBytes = (std::int64_t{width} * bits + 31) / 32 * 4;
    const std::int64_t pixelBytes = rowBytes * height;
    const std::int64_t tableEnd = consumed + tableBytes;
    const std::int64_t pixelStart = pixelOffset > tableEnd ? pixelOffset : tableEnd;
    if (pixelStart > available || pixelBytes > available - pixelStart)
        Invalid();

    TPalette palette;
    if (IsPaletted(pf)) {
        std::vector<std::uint8_t> table(static_cast<std::size_t>(tableBytes));
        stream.ReadBuffer(table.data(), tableBytes);
        palette.SetCount(static_cast<int>(tableEntries));
        for (int i = 0; i < tableEntries; ++i) {
            const std::uint8_t* q = table.data() + 4 * i;
            palette.SetEntry(i, RGB(q[2], q[1], q[0]));
        }
    } else {
        Skip(stream, tableBytes);
    }
    Skip(stream, pixelStart - tableEnd);

    TBitmap result(width, height, pf);
    result.SetPalette(palette);
    for (std::int32_t i = 0; i < height; ++i) {
        const std::int32_t y = topDown ? i : height - 1 - i;
        stream.ReadBuffer(result.ScanLine(y), rowBytes);
        if (pf == pf32bit) {
            std::uint32_t* row = result.ScanLine32(y);
            for (std::int32_t x = 0; x < width; ++x)
                row[x] &= 0x00FFFFFFu; // our 32-bit pixels carry no alpha
        }
    }
    into.TakeFrom(result);
}

std::int64_t ReadFileHeader(TStream& stream)
{
    std::uint8_t f[FileHeaderSize];
    stream.ReadBuffer(f, FileHeaderSize);
    if (f[0] != 'B' || f[1] != 'M')
        Invalid();
    return U32(f + 10);
}

} // namespace

void BmpReader::ReadFile(TStream& stream, TBitmap& into)
{
    const std::int64_t remaining = stream.Remaining();
    if (remaining <= 0) {
        TBitmap empty;
        into.TakeFrom(empty);
        return;
    }
    if (remaining < FileHeaderSize)
        Invalid();
    const std::int64_t offBits = ReadFileHeader(stream);
    ReadDib(stream, remaining - FileHeaderSize, offBits - FileHeaderSize, into);
}

void BmpReader::ReadDataForm(TStream& stream, TBitmap& into)
{
    const std::int32_t size = stream.ReadInt32();
    if (size == 0) {
        TBitmap empty;
        into.TakeFrom(empty);
        return;
    }
    if (size < FileHeaderSize)
        Invalid();
    ReadFileHeader(stream);
    const std::int64_t dibSize = size - FileHeaderSize;
    if (dibSize > stream.Remaining())
        throw EReadError();
    // The block is read whole first, so that exactly Size bytes are consumed
    // whatever the header inside says; its size is bounded by the stream.
    std::vector<std::uint8_t> dib(static_cast<std::size_t>(dibSize));
    stream.ReadBuffer(dib.data(), dibSize);
    TFixedBlockStream block(dib.data(), dibSize);
    ReadDib(block, dibSize, 0, into);
}
