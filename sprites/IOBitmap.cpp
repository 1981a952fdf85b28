/*
 * Passes both stream directions straight to TBitmap's own data form.
 */
#include "sprites/IOBitmap.h"

void TIOBitmap::ReadData(TStream& stream)
{
    TBitmap::ReadData(stream);
}

void TIOBitmap::WriteData(TStream& stream) const
{
    TBitmap::WriteData(stream);
}
