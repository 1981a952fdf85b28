#pragma once

#include <cstdint>

#include "platform/classes/Component.h"
#include "platform/graphics/Rect.h"

class TCanvas;

// The abstract sprite a sprite box orders and draws. Positions and depth are
// held in 16 bits and exchanged as 32-bit integers: a setter keeps the low 16
// bits of its argument, a getter sign-extends. Left and Top are X and Y
// reached through their own virtual operations, so a descendant that
// overrides SetX also catches SetLeft.
class TVSprite : public TComponent {
public:
    KV_CLASS_NAME(TVSprite)

    explicit TVSprite(TComponent* owner) : TComponent(owner) {}

    // Read directly by the sprite box.
    bool Visible() const { return visible_; }

    // Virtual operations in their slot order.
    virtual void SetVisible(bool value);
    virtual void SetX(int value);
    virtual void SetY(int value);
    virtual void SetZ(int value);
    virtual int GetX() const;
    virtual int GetY() const;
    virtual int GetZ() const;
    virtual int GetLeft() const;
    virtual void SetLeft(int value);
    virtual int GetTop() const;
    virtual void SetTop(int value);
    // The size of the picture at scale 1; a sprite without a picture may
    // answer -1. Abstract here: EAbstractError.
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    // Draws the picture with its top-left corner at (Area.Left + X,
    // Area.Top + Y); only Area's Left and Top are used. Abstract here.
    virtual void Plot(TCanvas& canvas, int x, int y, const TRect& area);
    virtual void PlotScaled(TCanvas& canvas, int x, int y, const TRect& area, double scale);
    // Whether BoundsRect and Rect share at least one pixel.
    virtual bool Overlaps(const TRect& rect) const;

    // (GetLeft, GetTop, GetLeft + GetWidth, GetTop + GetHeight); the getters
    // are asked height first, then width, top and left.
    TRect BoundsRect() const;

protected:
    bool visible_ = false;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t z_ = 0;
};
