#pragma once

#include "platform/graphics/Bitmap.h"

// The bitmap class of a frame list's two strips. Its data reader and writer
// are the bitmap's own data form: a signed 32-bit size (0 for an empty
// bitmap), then that many bytes of a BMP file.
class TIOBitmap : public TBitmap {
public:
    KV_CLASS_NAME(TIOBitmap)

    using TBitmap::TBitmap;

    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;
};
