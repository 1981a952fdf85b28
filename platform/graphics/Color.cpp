#include "platform/graphics/Color.h"

TColor ColorToRGB(TColor color)
{
    if ((color & 0x80000000u) == 0)
        return color & 0x00FFFFFF;
    switch (color & 0xFF) {
    case clWindow & 0xFF:
        return clWhite;
    case clWindowText & 0xFF:
        return clBlack;
    case clBtnFace & 0xFF:
        return clSilver;
    default:
        // Unknown system colours have no meaning here; black is the safe reading.
        return clBlack;
    }
}
