/*
 * Parses BMP data into a bitmap, either from a whole file or from the size-prefixed data form.
 * Both entry points read the 14-byte file header and pass the rest to ReadDib. ReadDib checks the
 * info header, colour table and row sizes against the bytes available before allocating. It then
 * reads the table and the rows, or the compressed stream, into a fresh bitmap and moves that into
 * the target only at the end. Any rejection therefore throws before the target changes.
 */
#include "platform/graphics/BmpReader.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpRleDecoder.h"

namespace {

constexpr std::int64_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
// Compression codes of the info header.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;

[[noreturn]] void Invalid(const std::string& reason)
{
    throw EInvalidBmp(reason);
}

// Fields are little-endian.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// Reinterprets the bits, so a stored height with its top bit set comes out negative.
std::int32_t I32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(U32(p));
}

// Moves forward only; a zero or negative count does nothing.
void Skip(TStream& stream, std::int64_t count)
{
    if (count > 0)
        stream.Seek(count, TSeekOrigin::soCurrent);
}

// What the header says, in one shape for the core and the info header.
struct DibHeader {
    std::uint32_t Size = 0;
    std::int32_t Width = 0;
    std::int32_t RawHeight = 0;
    std::uint16_t Planes = 0;
    std::uint16_t Bits = 0;
    std::uint32_t Compression = BiRgb;
    std::uint32_t ColorsUsed = 0;
    // Bytes per colour-table entry: 3 with the core header, 4 otherwise.
    int TableEntryBytes = 4;
};

// Reads the header size and the header itself (at most its first 40 bytes);
// Consumed tells how many bytes were taken.
DibHeader ReadHeader(TStream& stream, std::int64_t available, std::int64_t& consumed)
{
    if (available < 4)
        Invalid("the file ends inside its info header");
    std::uint8_t h[InfoHeaderSize];
    stream.ReadBuffer(h, 4);
    DibHeader d;
    d.Size = U32(h);
    // Sizes 13 to 39 are rejected. Any size of 40 or more is read as an info header, and its extra
    // bytes are left for the caller to skip.
    if (d.Size != CoreHeaderSize && d.Size < InfoHeaderSize)
        Invalid("an info header of " + std::to_string(d.Size) + " bytes is not supported");
    if (d.Size > available)
        Invalid("the file ends inside its info header");
    if (d.Size == CoreHeaderSize) {
        stream.ReadBuffer(h + 4, CoreHeaderSize - 4);
        consumed = CoreHeaderSize;
        // The core header's width and height are unsigned 16-bit, so they are never negative and
        // such a picture is always bottom-up.
        d.Width = U16(h + 4);
        d.RawHeight = U16(h + 6);
        d.Planes = U16(h + 8);
        d.Bits = U16(h + 10);
        d.TableEntryBytes = 3;
        return d;
    }
    stream.ReadBuffer(h + 4, InfoHeaderSize - 4);
    consumed = InfoHeaderSize;
    // Width and height are signed here; compression sits at byte 16 and the used-colour count at
    // byte 32.
    d.Width = I32(h + 4);
    d.RawHeight = I32(h + 8);
    d.Planes = U16(h + 12);
    d.Bits = U16(h + 14);
    d.Compression = U32(h + 16);
    d.ColorsUsed = U32(h + 32);
    return d;
}

TPixelFormat FormatOf(std::uint16_t bits)
{
    switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    // Any other depth throws, so no path leaves the switch without a value.
    default: Invalid(std::to_string(bits) + " bits per pixel is not supported");
    }
}

// The device-independent part: info header, colour table, rows. Available is
// the number of bytes of it that the stream holds from its position;
// PixelOffset, when above the end of the colour table, is where the rows
// start (relative to the same position).
void ReadDib(TStream& stream, std::int64_t available, std::int64_t pixelOffset, TBitmap& into)
{
    std::int64_t consumed = 0;
    const DibHeader h = ReadHeader(stream, available, consumed);

    if (h.Width <= 0 || h.Width > TBitmap::MaxDimension)
        Invalid("a width of " + std::to_string(h.Width) + " pixels is not supported");
    // Zero is empty, and the most negative value has no positive counterpart to negate into.
    if (h.RawHeight == 0 || h.RawHeight == std::numeric_limits<std::int32_t>::min())
        Invalid("a height of " + std::to_string(h.RawHeight) + " pixels is not supported");
    // A negative height marks rows stored top row first.
    const bool topDown = h.RawHeight < 0;
    const std::int32_t height = topDown ? -h.RawHeight : h.RawHeight;
    if (height > TBitmap::MaxDimension)
        Invalid("a height of " + std::to_string(h.RawHeight) + " pixels is not supported");
    if (h.Planes != 1)
        Invalid(std::to_string(h.Planes) + " colour planes are not supported");
    const TPixelFormat pf = FormatOf(h.Bits);

    const bool rle = h.Compression == BiRle8 || h.Compression == BiRle4;
    if (h.Compression == BiBitfields) {
        // Only the layout that plain 32-bit pixels have is taken.
        if (h.Bits != 32)
            Invalid("bit-field compression does not fit " + std::to_string(h.Bits) + " bits per pixel");
        std::uint8_t masks[12];
        // The masks sit at header bytes 40 to 51 when the header has at least 52 bytes; a shorter
        // header has them after its end. Example: a 56-byte header has consumed 40 here, reads the
        // masks at once to reach 52, and skips its last 4 bytes below.
        if (h.Size < InfoHeaderSize + 12) {
            // The masks follow the header.
            if (std::int64_t{h.Size} + 12 > available)
                Invalid("the file ends inside its colour masks");
            Skip(stream, h.Size - consumed);
            consumed = h.Size;
        }
        stream.ReadBuffer(masks, 12);
        consumed += 12;
        if (U32(masks) != 0x00FF0000 || U32(masks + 4) != 0x0000FF00 || U32(masks + 8) != 0x000000FF)
            Invalid("colour masks other than 8 bits each of red, green and blue are not supported");
    } else if (rle) {
        const int fits = h.Compression == BiRle8 ? 8 : 4;
        if (h.Bits != fits)
            Invalid(std::string(fits == 8 ? "RLE8" : "RLE4") + " compression does not fit " + std::to_string(h.Bits) +
                    " bits per pixel");
        if (topDown)
            Invalid("a top-down picture cannot be compressed");
        // Compressed pictures escape the row-size check below, whose bound is the file size, so
        // their pixel count is capped here instead.
        if (std::int64_t{h.Width} * height > BmpReader::MaxCompressedPixels)
            Invalid("a compressed picture of more than " + std::to_string(BmpReader::MaxCompressedPixels) +
                    " pixels is not supported");
    } else if (h.Compression != BiRgb) {
        Invalid("compression " + std::to_string(h.Compression) + " is not supported");
    }
    if (consumed < h.Size) {
        Skip(stream, h.Size - consumed);
        consumed = h.Size;
    }

    // Zero means the full table for the depth.
    std::int64_t tableEntries = h.ColorsUsed;
    if (IsPaletted(pf)) {
        const std::int64_t most = std::int64_t{1} << h.Bits;
        if (tableEntries == 0)
            tableEntries = most;
        if (tableEntries > most)
            Invalid("a colour table of " + std::to_string(tableEntries) + " entries is too large for " +
                    std::to_string(h.Bits) + " bits per pixel");
        // The core header states no count; a file whose rows start before
        // the end of a full table has a shorter one.
        if (h.Size == CoreHeaderSize && pixelOffset > consumed && pixelOffset < consumed + most * 3)
            tableEntries = (pixelOffset - consumed) / 3;
    } else if (h.Size == CoreHeaderSize) {
        // A true-colour picture with a core header has no table; with an info header, any stated
        // entries are skipped below.
        tableEntries = 0;
    }
    const std::int64_t tableBytes = tableEntries * h.TableEntryBytes;
    if (consumed + tableBytes > available)
        Invalid("the file ends inside its colour table");

    // Rows are padded to whole 32-bit words. For example, 10 pixels at 1 bit take (10 + 31) / 32 *
    // 4 = 4 bytes, and 3 pixels at 24 bits take 12.
    const std::int64_t rowBytes = (std::int64_t{h.Width} * h.Bits + 31) / 32 * 4;
    const std::int64_t tableEnd = consumed + tableBytes;
    // An offset that points into the header or the table is ignored, and the rows follow the
    // table.
    const std::int64_t pixelStart = pixelOffset > tableEnd ? pixelOffset : tableEnd;
    if (pixelStart > available)
        Invalid("the pixel data starts beyond the end of the file");
    // A row is at most 131072 bytes and there are at most 32768 rows, so the product fits in 64
    // bits. Checking it before allocating keeps a short file from claiming a huge picture.
    if (!rle && rowBytes * height > available - pixelStart)
        Invalid("the file ends inside its pixel rows");

    TPalette palette;
    if (IsPaletted(pf)) {
        std::vector<std::uint8_t> table(static_cast<std::size_t>(tableBytes));
        stream.ReadBuffer(table.data(), tableBytes);
        palette.SetCount(static_cast<int>(tableEntries));
        for (int i = 0; i < tableEntries; ++i) {
            const std::uint8_t* q = table.data() + h.TableEntryBytes * i;
            // Entries are stored blue, green, red, followed by a spare byte with an info header.
            palette.SetEntry(i, RGB(q[2], q[1], q[0]));
        }
    } else {
        Skip(stream, tableBytes);
    }
    Skip(stream, pixelStart - tableEnd);

    // Built apart from Into, so a throw from here on leaves Into as it was.
    TBitmap result(h.Width, height, pf);
    result.SetPalette(palette);
    if (rle) {
        // The data is bounded by the bytes that are there.
        std::vector<std::uint8_t> data(static_cast<std::size_t>(available - pixelStart));
        stream.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
        BmpRleDecoder::Decode(data.data(), data.size(), result);
        into.TakeFrom(result);
        return;
    }
    for (std::int32_t i = 0; i < height; ++i) {
        // Bottom-up files store the last row first.
        const std::int32_t y = topDown ? i : height - 1 - i;
        stream.ReadBuffer(result.ScanLine(y), rowBytes);
        // Clearing the top byte keeps the 0x00RRGGBB rule that the blit kernels rely on when they
        // skip masking.
        if (pf == pf32bit) {
            std::uint32_t* row = result.ScanLine32(y);
            for (std::int32_t x = 0; x < h.Width; ++x)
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
        Invalid("the file does not begin with \"BM\"");
    // The offset of the rows from the start of the file, at byte 10; it is unsigned, so never
    // negative.
    return U32(f + 10);
}

} // namespace

void BmpReader::ReadFile(TStream& stream, TBitmap& into)
{
    // A stream with nothing left yields an empty bitmap rather than an error.
    const std::int64_t remaining = stream.Remaining();
    if (remaining <= 0) {
        TBitmap empty;
        into.TakeFrom(empty);
        return;
    }
    if (remaining < FileHeaderSize)
        Invalid("the file ends inside its file header");
    const std::int64_t offBits = ReadFileHeader(stream);
    // Offsets become relative to the DIB: a file offset of 54 becomes 40, the end of a 40-byte
    // header with no table.
    ReadDib(stream, remaining - FileHeaderSize, offBits - FileHeaderSize, into);
}

void BmpReader::ReadDataForm(TStream& stream, TBitmap& into)
{
    // The data form's size prefix, where 0 stands for an empty bitmap.
    const std::int32_t size = stream.ReadInt32();
    if (size == 0) {
        TBitmap empty;
        into.TakeFrom(empty);
        return;
    }
    // Negative sizes also fail here.
    if (size < FileHeaderSize)
        Invalid("a bitmap block of " + std::to_string(size) + " bytes is too small");
    // The file header's row offset is dropped; with 0 passed below, the rows start right after the
    // colour table.
    ReadFileHeader(stream);
    const std::int64_t dibSize = size - FileHeaderSize;
    if (dibSize > stream.Remaining())
        throw EReadError();
    // The block is read whole first, so that exactly Size bytes are consumed
    // whatever the header inside says; its size is bounded by the stream.
    std::vector<std::uint8_t> dib(static_cast<std::size_t>(dibSize));
    stream.ReadBuffer(dib.data(), dibSize);
    // Parsing from the copied block keeps ReadDib's reads and skips within it.
    TFixedBlockStream block(dib.data(), dibSize);
    ReadDib(block, dibSize, 0, into);
}
