#include "platform/ui/fltk/FltkFont.h"

#include <algorithm>
#include <map>
#include <string>
#include <strings.h>

#include <FL/Fl.H>

#include "platform/ui/Font.h"

namespace {
// The toolkit names each face with a style prefix: ' ' plain, 'B' bold,
// 'I' italic, 'P' bold italic.
char StylePrefix(TFontStyles style)
{
    const bool bold = style & fsBold;
    const bool italic = style & fsItalic;
    return bold && italic ? 'P' : bold ? 'B' : italic ? 'I' : ' ';
}

Fl_Font FaceFor(const std::string& name, TFontStyles style)
{
    // The system's faces, listed once; then every lookup is remembered.
    static const int count = Fl::set_fonts(nullptr);
    static std::map<std::pair<std::string, TFontStyles>, Fl_Font> known;
    const auto key = std::make_pair(name, static_cast<TFontStyles>(style & (fsBold | fsItalic)));
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    Fl_Font face = FL_HELVETICA; // sans-serif
    if (style & fsBold)
        face += FL_BOLD;
    if (style & fsItalic)
        face += FL_ITALIC;
    const char prefix = StylePrefix(style);
    for (int i = 0; i < count; ++i) {
        const char* n = Fl::get_font(i);
        if (n && n[0] == prefix && strcasecmp(n + 1, name.c_str()) == 0) {
            face = i;
            break;
        }
    }
    known.emplace(key, face);
    return face;
}
} // namespace

FltkFont FltkFontFor(const TFont& font)
{
    // A negative height is the characters' own; a positive one includes the
    // line's leading, about a fifth of it.
    const int height = font.Height() < 0 ? -font.Height() : font.Height() * 4 / 5;
    return {FaceFor(font.Name(), font.Style()), static_cast<Fl_Fontsize>(std::max(height, 1)), FltkColor(font.Color())};
}

Fl_Color FltkColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return fl_rgb_color(static_cast<uchar>(rgb & 0xFF), static_cast<uchar>((rgb >> 8) & 0xFF),
                        static_cast<uchar>((rgb >> 16) & 0xFF));
}
