/*
 * Holds the base sprite's visibility, position and depth in 16-bit fields. A setter narrows its
 * argument, so SetX(40000) keeps the low 16 bits and GetX then returns -25536. Left and Top go
 * through the virtual X and Y calls. Size and drawing are left to descendants and throw
 * EAbstractError here, which also makes BoundsRect and Overlaps throw until a descendant supplies
 * a size.
 */
#include "sprites/VSprite.h"

#include "platform/classes/Exceptions.h"

void TVSprite::SetVisible(bool value)
{
    visible_ = value;
}

void TVSprite::SetX(int value)
{
    x_ = static_cast<std::int16_t>(value);
}

void TVSprite::SetY(int value)
{
    y_ = static_cast<std::int16_t>(value);
}

void TVSprite::SetZ(int value)
{
    z_ = static_cast<std::int16_t>(value);
}

int TVSprite::GetX() const
{
    return x_;
}

int TVSprite::GetY() const
{
    return y_;
}

int TVSprite::GetZ() const
{
    return z_;
}

int TVSprite::GetLeft() const
{
    return GetX();
}

void TVSprite::SetLeft(int value)
{
    SetX(value);
}

int TVSprite::GetTop() const
{
    return GetY();
}

void TVSprite::SetTop(int value)
{
    SetY(value);
}

int TVSprite::GetWidth() const
{
    throw EAbstractError();
}

int TVSprite::GetHeight() const
{
    throw EAbstractError();
}

void TVSprite::Plot(TCanvas&, int, int, const TRect&)
{
    throw EAbstractError();
}

void TVSprite::PlotScaled(TCanvas&, int, int, const TRect&, double)
{
    throw EAbstractError();
}

bool TVSprite::Overlaps(const TRect& rect) const
{
    TRect common;
    // Only the boolean result matters; the common rectangle is discarded.
    return IntersectRect(common, BoundsRect(), rect);
}

TRect TVSprite::BoundsRect() const
{
    const int height = GetHeight();
    const int width = GetWidth();
    const int top = GetTop();
    const int left = GetLeft();
    return Rect(left, top, left + width, top + height);
}
