// Feeds arbitrary bytes to the BMP reader, as a file and as the bitmap data
// form of a form file. Whatever it accepts must be written back and read again
// unchanged, and must draw onto a canvas without reaching outside a bitmap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {

// Row bytes and palette: a compressed picture can be millions of pixels from
// a few bytes, and reading each back through Pixel() would take the run's
// time; the rows hold the same indices or colours.
bool SameBitmap(const TBitmap& a, const TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat())
        return false;
    // Every index the format can hold shows the same colour (an index past
    // a palette's end shows black, as Pixel() gives it).
    if (a.Palette() && b.Palette()) {
        for (int i = 0; i < (1 << BitsPerPixel(a.PixelFormat())); ++i)
            if (a.Palette()->Entry(i) != b.Palette()->Entry(i))
                return false;
    } else if (a.Palette() || b.Palette()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), a.Stride()) != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the form: even a file, odd the data form (whose
    // size field the input carries itself).
    const bool dataForm = data[0] & 1;
    TFixedBlockStream input(data + 1, static_cast<std::int64_t>(size - 1));
    TBitmap bmp;
    try {
        if (dataForm)
            bmp.ReadData(input);
        else
            bmp.LoadFromStream(input);
    } catch (const Exception&) {
        return 0;
    }

    TMemoryStream written;
    bmp.WriteData(written);
    written.SetPosition(0);
    TBitmap again;
    again.ReadData(written);
    if (!SameBitmap(bmp, again) || written.Remaining() != 0)
        std::abort();

    TBitmap canvas(17, 9);
    canvas.Canvas().Draw(-3, -2, bmp);
    canvas.Canvas().CopyRect(Rect(0, 0, 17, 9), bmp.Canvas(), Rect(bmp.Width(), 0, 0, bmp.Height()));
    return 0;
}
