#pragma once

#include <cstdint>

class TStream;
class TBitmap;

// Writes BMP data as the stored forms need it: a 14-byte file header, the
// 40-byte info header, a full colour table for paletted formats (2, 16 or 256
// entries), and the rows bottom-up, each padded to a multiple of 4 bytes.
class BmpWriter {
public:
    // Size of the file that WriteFile writes; 0 for an empty bitmap.
    static std::int64_t FileSize(const TBitmap& bitmap);
    // Nothing for an empty bitmap.
    static void WriteFile(TStream& stream, const TBitmap& bitmap);
    // The file size as a signed 32-bit number, then the file.
    static void WriteDataForm(TStream& stream, const TBitmap& bitmap);
};
