#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/PixelFormat.h"

class TCanvas;

// A picture held in memory in one pixel format. Rows run top-down, each
// padded to a multiple of 4 bytes; 32-bit pixels are 0x00RRGGBB (the top byte
// always 0), 24-bit pixels the bytes B, G, R, and paletted pixels are indices
// packed from the most significant bit.
class TBitmap : public TGraphic {
public:
    KV_CLASS_NAME(TBitmap)

    // The largest width or height, and the most pixel bytes, a bitmap takes;
    // beyond them allocation fails with EOutOfResources.
    static constexpr int MaxDimension = 32768;
    static constexpr std::int64_t MaxPixelBytes = std::int64_t{1} << 28;

    // An empty (0 x 0) colour bitmap of 32 bits.
    TBitmap();
    TBitmap(int width, int height, TPixelFormat pf = pf32bit);
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    bool Empty() const override { return width_ == 0 || height_ == 0; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Keep the pixels of the area that old and new size share; new pixels are
    // 0 (black, or palette entry 0). Negative sizes count as 0.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void SetSize(int width, int height);

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Converts every pixel to the new format: to true colour by its palette
    // colour, to a paletted format by the nearest entry of that format's
    // default palette.
    void SetPixelFormat(TPixelFormat pf);
    bool Monochrome() const { return pixelFormat_ == pf1bit; }
    // On: 1 bit, black and white. Off: a monochrome bitmap becomes 32-bit.
    void SetMonochrome(bool on);

    // The palette of a paletted bitmap, null for true colour.
    HPALETTE Palette() const;
    // Replaces the colours of a paletted bitmap (the indices stay); ignored
    // for true colour.
    void SetPalette(const TPalette& palette);

    TCanvas& Canvas();

    // clInvalid outside the bitmap; writes outside it are ignored. A write to
    // a paletted bitmap stores the nearest palette entry.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Raw rows for kernels that know the format; Y must be inside the bitmap.
    // Rows are word-aligned, so a 32-bit row can be used as words. Taking a
    // writable row counts as a change; write through it before the bitmap is
    // read again.
    std::uint8_t* ScanLine(int y) { return reinterpret_cast<std::uint8_t*>(ScanLine32(y)); }
    const std::uint8_t* ScanLine(int y) const { return reinterpret_cast<const std::uint8_t*>(ScanLine32(y)); }
    std::uint32_t* ScanLine32(int y)
    {
        Changed();
        return pixels_.data() + static_cast<std::size_t>(y) * (stride_ / 4);
    }
    const std::uint32_t* ScanLine32(int y) const
    {
        return pixels_.data() + static_cast<std::size_t>(y) * (stride_ / 4);
    }
    // Bytes per row, a multiple of 4.
    std::size_t Stride() const { return stride_; }

    // The pixels of a 4- or 8-bit bitmap as 0x00RRGGBB, Width() words per
    // row, for block copies that read an unchanging paletted picture again
    // and again (a background, a sprite strip): they then copy words instead
    // of looking up every pixel. Made on the second read without a change in
    // between and kept until the next change; null until then, and for other
    // formats or very large bitmaps.
    const std::uint32_t* TrueColourPixels() const;

    // Pixels, size, pixel format and palette of a TBitmap source; any other
    // source fails as TPersistent does.
    void Assign(const TPersistent& source) override;

    // A BMP file (an empty bitmap reads from and writes nothing).
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    // The bitmap data form: a signed 32-bit size (0 for an empty bitmap), then
    // that many bytes of a BMP file.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;

    void Draw(TCanvas& canvas, int x, int y) const override;

    // Takes over the pixels and format of Other, leaving Other empty; used by
    // the BMP reader so that a failed read leaves this bitmap untouched.
    void TakeFrom(TBitmap& other);

private:
    void Reallocate(int width, int height, TPixelFormat pf, bool keepPixels);
    void Changed()
    {
        trueColourValid_ = false;
        unchangedReads_ = 0;
    }

    int width_ = 0;
    int height_ = 0;
    TPixelFormat pixelFormat_ = pf32bit;
    std::size_t stride_ = 0;
    std::vector<std::uint32_t> pixels_;
    TPalette palette_;
    std::unique_ptr<TCanvas> canvas_;
    mutable std::vector<std::uint32_t> trueColour_;
    mutable bool trueColourValid_ = false;
    mutable int unchangedReads_ = 0;
};
