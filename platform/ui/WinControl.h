#pragma once

#include <vector>

#include "platform/ui/Control.h"

// A control that contains others and lays out the aligned ones.
class TWinControl : public TControl {
public:
    KV_CLASS_NAME(TWinControl)
    using TControl::TControl;
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    // EListError outside 0 .. ControlCount - 1. Later controls lie on top.
    TControl* Controls(int index) const;
    // The topmost visible, enabled control at (X, Y) of the client area,
    // searched through nested containers, with the point in its coordinates;
    // this control when none.
    TControl* ControlAtPos(int x, int y, int& localX, int& localY);

    void SetBounds(int left, int top, int width, int height) override;
    // Places the aligned controls: top ones from the top down, then bottom,
    // left and right ones, and client ones over what remains.
    void Realign();

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> controls_;
    bool aligning_ = false;
};
