#include "platform/graphics/BmpRleDecoder.h"

#include <algorithm>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpReader.h"

namespace {

class RleCursor {
public:
    RleCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Next()
    {
        if (at_ >= size_)
            throw EInvalidBmp("RLE data ends before its end-of-bitmap mark");
        return data_[at_++];
    }
    std::size_t Left() const { return size_ - at_; }
    const std::uint8_t* Here() const { return data_ + at_; }
    void Skip(std::size_t count) { at_ += count; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Indices packed from the most significant bit, as the bitmap holds them.
void PutIndex(std::uint8_t* row, int x, bool fourBits, std::uint8_t index)
{
    if (!fourBits) {
        row[x] = index;
        return;
    }
    std::uint8_t& byte = row[x / 2];
    if (x % 2 == 0)
        byte = static_cast<std::uint8_t>((byte & 0x0F) | (index << 4));
    else
        byte = static_cast<std::uint8_t>((byte & 0xF0) | (index & 0x0F));
}

} // namespace

void BmpRleDecoder::Decode(const std::uint8_t* data, std::size_t size, TBitmap& into)
{
    const bool fourBits = into.PixelFormat() == pf4bit;
    const int width = into.Width();
    const int height = into.Height();
    // Runs may cover the padding of a stored row (common encoders write it
    // out); only the pixels inside the picture are kept.
    const int rowWidth = fourBits ? (width * 4 + 31) / 32 * 8 : (width + 3) / 4 * 4;
    RleCursor in(data, size);
    // X counts from the left, Line from the bottom row of the picture.
    int x = 0;
    int line = 0;
    auto checkRun = [&](int count) {
        if (line >= height)
            throw EInvalidBmp("RLE data runs past the end of the image");
        if (count > rowWidth - x)
            throw EInvalidBmp("RLE data runs past the end of a row");
    };

    for (;;) {
        const int count = in.Next();
        const std::uint8_t second = in.Next();
        if (count > 0) {
            // An encoded run: one index, or two alternating ones at 4 bits.
            checkRun(count);
            std::uint8_t* row = into.ScanLine(height - 1 - line);
            const std::uint8_t even = fourBits ? second >> 4 : second;
            const std::uint8_t odd = fourBits ? second & 0x0F : second;
            const int inside = std::min(count, std::max(width - x, 0));
            for (int i = 0; i < inside; ++i)
                PutIndex(row, x + i, fourBits, i % 2 == 0 ? even : odd);
            x += count;
            continue;
        }
        switch (second) {
        case 0: // end of line
            if (line >= height)
                throw EInvalidBmp("RLE data runs past the end of the image");
            x = 0;
            ++line;
            break;
        case 1: // end of bitmap
            return;
        case 2: { // delta: move right and up
            const int dx = in.Next();
            const int dy = in.Next();
            if (dx > rowWidth - x || dy > height - line)
                throw EInvalidBmp("RLE delta moves outside the image");
            x += dx;
            line += dy;
            break;
        }
        default: { // an absolute run of Second indices, padded to a word
            const int pixels = second;
            const std::size_t bytes = fourBits ? (pixels + 1) / 2 : pixels;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (padded > in.Left())
                throw EInvalidBmp("RLE absolute run is longer than the data that remains");
            checkRun(pixels);
            std::uint8_t* row = into.ScanLine(height - 1 - line);
            const std::uint8_t* src = in.Here();
            const int inside = std::min(pixels, std::max(width - x, 0));
            for (int i = 0; i < inside; ++i) {
                const std::uint8_t index = fourBits ? (i % 2 == 0 ? src[i / 2] >> 4 : src[i / 2] & 0x0F) : src[i];
                PutIndex(row, x + i, fourBits, index);
            }
            in.Skip(padded);
            x += pixels;
            break;
        }
        }
    }
}
