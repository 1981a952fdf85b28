#pragma once

#include <FL/Enumerations.H>

#include "platform/graphics/Color.h"

class TFont;

// A model font as the toolkit draws it: the named face where the system has
// it, else a sans-serif face, in the font's style, at its pixel height.
struct FltkFont {
    Fl_Font Face;
    Fl_Fontsize Size;
    Fl_Color Color;
};

FltkFont FltkFontFor(const TFont& font);
// A model colour (system colours included) as the toolkit's.
Fl_Color FltkColor(TColor color);
