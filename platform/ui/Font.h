#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/classes/Persistent.h"
#include "platform/graphics/Color.h"

// Bits of a font's Style.
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// A font as forms and controls describe it: a face name, a height in pixels
// (negative: the height of the characters without the line's leading, as
// form files write it) or a size in points at 96 pixels per inch, a style
// and a colour. A form file stores it as Font.Color, Font.Height, Font.Name
// and Font.Style, all four whenever it stores the font; Size is read but not
// stored, as it only restates Height.
class TFont : public TPersistent {
public:
    KV_CLASS_NAME(TFont)
    KV_PUBLISHED

    static constexpr int PixelsPerInch = 96;
    static constexpr const char* DefaultName = "MS Sans Serif";
    static constexpr int DefaultHeight = -11;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    bool operator==(const TFont& other) const
    {
        return name_ == other.name_ && height_ == other.height_ && style_ == other.style_ && color_ == other.color_;
    }

    // From another font; fires OnChange once, when anything differs.
    void Assign(const TPersistent& source) override;

    // Called after any change.
    std::function<void()> OnChange;

private:
    void Changed();

    std::string name_ = DefaultName;
    int height_ = DefaultHeight;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
};
