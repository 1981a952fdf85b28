// Feeds arbitrary bytes to the frame list's "Data" reader. Beyond not
// crashing: a block that reads without an error must write a block that reads
// back and writes the very same bytes, and the frames it gave must draw.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "sprites/Sprframe.h"

namespace {

std::vector<std::uint8_t> Write(TFrameList& list)
{
    TMemoryStream out;
    list.WriteData(out);
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFrameList list(clBlack);
    TFixedBlockStream in(data, static_cast<std::int64_t>(size));
    try {
        list.ReadData(in);
    } catch (const Exception&) {
        // Whatever stayed in the list must still be safe to draw and free.
        if (list.Count() > 0 && TempBitmap()) {
            TBitmap canvas(8, 8);
            list.GetFrame(0)->Plot(canvas.Canvas(), 0, 0, true);
        }
        return 0;
    }

    const std::vector<std::uint8_t> first = Write(list);
    TFrameList again(clBlack);
    TFixedBlockStream back(first.data(), static_cast<std::int64_t>(first.size()));
    again.ReadData(back);
    if (Write(again) != first)
        std::abort();

    TBitmap canvas(64, 64);
    const TColor colour = size > 0 ? data[size - 1] * 0x010101u : clRed;
    list.SetTransparentColor(colour);
    for (int i = 0; i < list.Count() && i < 4; ++i) {
        TFrame* frame = list.GetFrame(i);
        frame->Plot(canvas.Canvas(), -2, 3, true);
        frame->PlotScaled(canvas.Canvas(), 40, -5, true, true, true, 0.5);
        frame->PlotScaled(canvas.Canvas(), 10, 10, false, true, false, 2.5);
    }
    return 0;
}
