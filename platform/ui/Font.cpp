#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/classes/PropertyList.h"
#include "platform/ui/ColorIdents.h"

namespace {
const TIdentMap& StyleNames()
{
    static const TIdentMap map{{"fsBold", 0}, {"fsItalic", 1}, {"fsUnderline", 2}, {"fsStrikeOut", 3}};
    return map;
}
} // namespace

// A stored font is stored whole: a control's font starts as a copy of its
// parent's, so a field left out would come back as the parent's, not as a
// default.
const TPropertyList& TFont::PublishedList()
{
    static const TPropertyList list(TPersistent::PublishedList(), {
        TPropInfo::Color<TFont>("Color", ColorIdents(), &TFont::Color, &TFont::SetColor),
        TPropInfo::Integer<TFont>("Height", &TFont::Height, &TFont::SetHeight),
        TPropInfo::String<TFont>("Name", &TFont::Name, &TFont::SetName),
        TPropInfo::Integer<TFont>("Size", &TFont::Size, &TFont::SetSize).StoredWhen([](const TFont&) { return false; }),
        TPropInfo::Set<TFont>("Style", StyleNames(), &TFont::Style, &TFont::SetStyle),
    });
    return list;
}

void TFont::SetName(const std::string& name)
{
    if (name == name_)
        return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    Changed();
}

// Points and pixels convert with rounding, so a size survives the trip
// through its height.
int TFont::Size() const
{
    const double points = -static_cast<double>(height_) * 72.0 / PixelsPerInch;
    return static_cast<int>(std::lround(points));
}

void TFont::SetSize(int points)
{
    // Sizes beyond what a height can hold stop at its limits.
    const double pixels = std::round(static_cast<double>(points) * PixelsPerInch / 72.0);
    const double limit = std::numeric_limits<int>::max();
    SetHeight(-static_cast<int>(std::clamp(pixels, -limit, limit)));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TFont::Assign(const TPersistent& source)
{
    const auto* font = dynamic_cast<const TFont*>(&source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    if (*font == *this)
        return;
    name_ = font->name_;
    height_ = font->height_;
    style_ = font->style_;
    color_ = font->color_;
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}
