#pragma once

#include "platform/graphics/Color.h"

// The fill colour of a canvas.
class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

private:
    TColor color_ = clWhite;
};
