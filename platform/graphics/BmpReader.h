#pragma once

#include <string>

#include "platform/classes/Exceptions.h"

class TStream;
class TBitmap;

// A BMP that the reader refuses. The message stays the platform's "Bitmap
// image is not valid", as every caller of a bitmap load expects; Reason says
// what was wrong, for tools that show it to a person.
class EInvalidBmp : public EInvalidGraphic {
public:
    explicit EInvalidBmp(std::string reason) : Reason(std::move(reason)) {}
    std::string Reason;
};

// Reads BMP data: 1, 4, 8, 24 and 32 bits per pixel, uncompressed (or 32-bit
// bit fields in the standard layout), bottom-up or top-down; RLE8 and RLE4
// compressed, bottom-up; with the 40-byte info header, a larger version of it,
// or the 12-byte core header of the oldest files (3-byte palette entries).
// Every size is checked against the bytes that are there before anything is
// allocated; anything else fails with EInvalidBmp. Into is only written on
// success.
class BmpReader {
public:
    // Compressed pictures can state a size far beyond their bytes, so their
    // area is capped (an 8192 x 8192 picture).
    static constexpr std::int64_t MaxCompressedPixels = std::int64_t{1} << 26;

    // A BMP file from the stream's position to its end; no bytes at all give
    // an empty bitmap.
    static void ReadFile(TStream& stream, TBitmap& into);
    // The bitmap data form: a signed 32-bit size, 0 for an empty bitmap, then
    // a 14-byte file header starting with "BM" (the rest of it is not used)
    // and size - 14 bytes of info header, colour table and rows. Exactly size
    // bytes are consumed; a block shorter than its size is a stream read
    // error.
    static void ReadDataForm(TStream& stream, TBitmap& into);
};
