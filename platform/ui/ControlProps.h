#pragma once

#include "platform/classes/PropInfo.h"
#include "platform/graphics/Color.h"

// The published properties that the control classes share, for the tables
// in which each class lists what it stores, in its own order and with its
// own defaults.
namespace ControlProps {
// Left, Top, Width, Height: always stored.
TPropInfo Left();
TPropInfo Top();
TPropInfo Width();
TPropInfo Height();
TPropInfo Align();
TPropInfo Caption();
TPropInfo Color(TColor defaultColor);
TPropInfo Enabled();
// Stored, as Font.Name, ..., only when the control does not use its
// parent's font.
TPropInfo Font();
TPropInfo ParentFont();
// Always stored, as the tab order is relative to the siblings.
TPropInfo TabOrder();
TPropInfo TabStop(bool defaultValue);
TPropInfo Visible();
TPropInfo OnClick();
TPropInfo OnKeyDown();
TPropInfo OnKeyPress();
TPropInfo OnMouseDown();
TPropInfo OnMouseMove();
TPropInfo OnMouseUp();
} // namespace ControlProps
