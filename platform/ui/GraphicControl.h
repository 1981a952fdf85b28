#pragma once

#include "platform/ui/Control.h"

class TCanvas;

// A control without a window of its own: it paints on its form's canvas, in
// the form's client coordinates, when the form repaints its area.
class TGraphicControl : public TControl {
public:
    KV_CLASS_NAME(TGraphicControl)
    using TControl::TControl;

    // The canvas of the form the control is on, through any parents, or
    // nullptr.
    TCanvas* ParentFormCanvas() const;
    // Draws the control; the form has clipped its canvas to the area being
    // repainted. The default draws nothing.
    virtual void Paint() {}
};
