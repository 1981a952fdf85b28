#pragma once

#include <cstddef>
#include <cstdint>

class TBitmap;

// Decodes the run-length pixel data of an RLE8 (8 bits per pixel) or RLE4
// (4 bits per pixel) BMP into a bottom-up paletted bitmap of the same bit
// count. Pixels the data never sets keep their value (the caller's zeroed
// bitmap, so palette index 0). Runs may reach into the padding of a stored
// row, as common encoders write it, but no further. Every run is checked
// against the rest of its row, the rows left and the bytes left before it is written, so no pixel
// outside the bitmap is touched and the work is bounded by the data and the
// bitmap's size. Hostile data fails with EInvalidBmp naming the problem.
class BmpRleDecoder {
public:
    static void Decode(const std::uint8_t* data, std::size_t size, TBitmap& into);
};
