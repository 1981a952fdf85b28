#pragma once

class TStream;
class TBitmap;

// Reads BMP data: 1, 4, 8, 24 and 32 bits per pixel, uncompressed (or 32-bit
// bit fields in the standard layout), bottom-up or top-down, with the 40-byte
// info header or a larger version of it. Every size is checked against the
// bytes that are there before anything is allocated; anything else fails with
// EInvalidGraphic "Bitmap image is not valid". Into is only written on success.
class BmpReader {
public:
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
