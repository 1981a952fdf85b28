/*
 * Implements a bitmap stored as rows of packed pixels in 32-bit words, in a format that is either
 * paletted or true colour. Reallocate is the single place that sizes the buffer, and SetSize,
 * SetPixelFormat and the constructor go through it. Pixel and SetPixel convert between TColor and
 * the stored form, through the palette when there is one. Loading reads into a temporary bitmap
 * and moves it in with TakeFrom. TrueColourPixels keeps a lazily built 32-bit copy of paletted
 * images.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Blitter.h"
#include "platform/graphics/BmpReader.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/PixelRow.h"

namespace {

std::size_t RowBytes(int width, TPixelFormat pf)
{
    // Rows are padded to a multiple of 4 bytes. Example: width 10 at 4 bits is 40 bits, (40 + 31)
    // / 32 * 4 = 8 bytes.
    const std::int64_t bits = std::int64_t{width} * BitsPerPixel(pf);
    return static_cast<std::size_t>((bits + 31) / 32 * 4);
}

} // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat pf)
{
    if (IsPaletted(pf))
        palette_ = TPalette::Default(pf);
    Reallocate(width, height, pf, false);
}

TBitmap::~TBitmap() = default;

void TBitmap::Reallocate(int width, int height, TPixelFormat pf, bool keepPixels)
{
    // Negative sizes become 0, and an empty bitmap is allowed.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width > MaxDimension || height > MaxDimension)
        throw EOutOfResources();
    const std::size_t stride = RowBytes(width, pf);
    const std::int64_t total = static_cast<std::int64_t>(stride) * height;
    if (total > MaxPixelBytes)
        throw EOutOfResources();

    std::vector<std::uint32_t> fresh;
    try {
        // The stride is a multiple of 4, so total / 4 words hold every row exactly. Allocation
        // failure is reported as EOutOfResources.
        fresh.assign(static_cast<std::size_t>(total / 4), 0);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    // A change of format never keeps pixels, because the bit layout differs.
    if (keepPixels && pf == pixelFormat_) {
        // Only the shared pixels are copied; the bits of a partly shared last
        // byte that lie beyond them are cleared, so new pixels read 0.
        const std::int64_t usedBits = std::int64_t{std::min(width, width_)} * BitsPerPixel(pf);
        const auto rowCopy = static_cast<std::size_t>((usedBits + 7) / 8);
        // Example: 3 pixels at 4 bits use 12 bits, so rowCopy is 2 and keepMask is 0xF0. The high
        // nibble of the second byte holds the third pixel and is kept, and the low nibble is
        // cleared.
        const auto keepMask = static_cast<std::uint8_t>(usedBits % 8 ? 0xFF00u >> (usedBits % 8) : 0xFFu);
        auto* bytes = reinterpret_cast<std::uint8_t*>(fresh.data());
        const int rows = std::min(height, height_);
        // The rowCopy guard skips rows of width 0, where to[rowCopy - 1] would fall before the
        // row.
        for (int y = 0; y < rows && rowCopy > 0; ++y) {
            std::uint8_t* to = bytes + static_cast<std::size_t>(y) * stride;
            // ScanLine still reads the old buffer with the old stride, because pixels_ and stride_
            // are replaced only after this loop.
            std::memcpy(to, ScanLine(y), rowCopy);
            to[rowCopy - 1] &= keepMask;
        }
    }
    pixels_ = std::move(fresh);
    Changed();
    width_ = width;
    height_ = height;
    stride_ = stride;
    pixelFormat_ = pf;
}

void TBitmap::SetWidth(int width)
{
    SetSize(width, height_);
}

void TBitmap::SetHeight(int height)
{
    SetSize(width_, height);
}

void TBitmap::SetSize(int width, int height)
{
    // The clamped sizes are compared, so SetWidth(-5) on an empty bitmap does not reallocate.
    if (std::max(width, 0) == width_ && std::max(height, 0) == height_)
        return;
    Reallocate(width, height, pixelFormat_, true);
}

void TBitmap::SetPixelFormat(TPixelFormat pf)
{
    if (pf == pixelFormat_)
        return;
    // Converting goes through TColor one pixel at a time. For a paletted target each colour is
    // mapped by NearestIndex into the default palette, so detail can be lost.
    TBitmap converted;
    converted.palette_ = IsPaletted(pf) ? TPalette::Default(pf) : TPalette{};
    converted.Reallocate(width_, height_, pf, false);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            converted.SetPixel(x, y, Pixel(x, y));
    pixels_ = std::move(converted.pixels_);
    Changed();
    stride_ = converted.stride_;
    pixelFormat_ = pf;
    palette_ = converted.palette_;
}

void TBitmap::SetMonochrome(bool on)
{
    // Turning monochrome off only converts a 1-bit bitmap. Any other format is left as it is.
    if (on)
        SetPixelFormat(pf1bit);
    else if (pixelFormat_ == pf1bit)
        SetPixelFormat(pf32bit);
}

HPALETTE TBitmap::Palette() const
{
    return IsPaletted(pixelFormat_) ? &palette_ : nullptr;
}

void TBitmap::SetPalette(const TPalette& palette)
{
    // True-colour bitmaps ignore the call and keep no palette.
    if (IsPaletted(pixelFormat_)) {
        palette_ = palette;
        Changed();
    }
}

TCanvas& TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(*this);
    return *canvas_;
}

TColor TBitmap::Pixel(int x, int y) const
{
    // Coordinates outside the bitmap read clInvalid. SetPixel ignores them.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clInvalid;
    const std::uint8_t* row = ScanLine(y);
    if (IsPaletted(pixelFormat_))
        return Pixel32ToColor(palette_.Pixels32()[PixelRow::ReadIndex(row, x, pixelFormat_)]);
    return Pixel32ToColor(PixelRow::ReadTrue(row, x, pixelFormat_));
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* row = ScanLine(y);
    if (IsPaletted(pixelFormat_))
        PixelRow::WriteIndex(row, x, pixelFormat_, static_cast<unsigned>(palette_.NearestIndex(color)));
    else
        PixelRow::WriteTrue(row, x, pixelFormat_, ColorToPixel32(ColorToRGB(color)));
}

const std::uint32_t* TBitmap::TrueColourPixels() const
{
    // Sprite strips and small pictures, at most 1 MB of copy. A background
    // as large as the screen would cost four times its own memory (8 MB at
    // 1920 x 1080) for lookups that a move of the logo does in microseconds,
    // and copying from the large copy is no faster once it has left the
    // cache between two ticks.
    constexpr std::int64_t MaxTrueColourPixels = std::int64_t{1} << 18;
    if (pixelFormat_ != pf8bit && pixelFormat_ != pf4bit)
        return nullptr;
    if (trueColourValid_)
        return trueColour_.data();
    // The copy is built on the second call, not the first, and only up to 2^18 pixels (for example
    // 512 x 512). Otherwise the caller gets nullptr and reads the packed rows.
    if (++unchangedReads_ < 2 || std::int64_t{width_} * height_ > MaxTrueColourPixels)
        return nullptr;
    // Each pixel becomes the palette's 32-bit entry, in row order with no padding.
    trueColour_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    const std::uint32_t* table = palette_.Pixels32();
    std::uint32_t* out = trueColour_.data();
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = ScanLine(y);
        for (int x = 0; x < width_; ++x)
            *out++ = table[PixelRow::ReadIndex(row, x, pixelFormat_)];
    }
    trueColourValid_ = true;
    return trueColour_.data();
}

void TBitmap::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TBitmap*>(&source);
    if (!other) {
        TGraphic::Assign(source);
        return;
    }
    // Assigning a bitmap to itself changes nothing and does not call Changed.
    if (other == this)
        return;
    pixels_ = other->pixels_;
    Changed();
    width_ = other->width_;
    height_ = other->height_;
    stride_ = other->stride_;
    pixelFormat_ = other->pixelFormat_;
    palette_ = other->palette_;
}

void TBitmap::TakeFrom(TBitmap& other)
{
    // The pixels are moved and the palette is copied. Other is then left an empty bitmap of the
    // same format.
    pixels_ = std::move(other.pixels_);
    Changed();
    width_ = other.width_;
    height_ = other.height_;
    stride_ = other.stride_;
    pixelFormat_ = other.pixelFormat_;
    palette_ = other.palette_;
    other.pixels_.clear();
    other.Changed();
    other.width_ = other.height_ = 0;
    other.stride_ = 0;
}

void TBitmap::LoadFromStream(TStream& stream)
{
    // Reading into a temporary means a read that throws leaves this bitmap unchanged.
    TBitmap loaded;
    BmpReader::ReadFile(stream, loaded);
    TakeFrom(loaded);
}

void TBitmap::SaveToStream(TStream& stream) const
{
    BmpWriter::WriteFile(stream, *this);
}

void TBitmap::ReadData(TStream& stream)
{
    TBitmap loaded;
    BmpReader::ReadDataForm(stream, loaded);
    TakeFrom(loaded);
}

void TBitmap::WriteData(TStream& stream) const
{
    BmpWriter::WriteDataForm(stream, *this);
}

void TBitmap::Draw(TCanvas& canvas, int x, int y) const
{
    TBlitRequest request;
    request.Dest = canvas.Handle();
    // Draws the whole bitmap, at its own size, with its top left corner at (x, y).
    request.DestRect = Bounds(x, y, width_, height_);
    request.Source = this;
    request.SourceRect = Rect(0, 0, width_, height_);
    request.Rop = SRCCOPY;
    request.Mapping = TColorMapping::ByPalette;
    Blit(request);
}
