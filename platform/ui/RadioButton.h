#pragma once

#include "platform/ui/WinControl.h"

// One choice of a group: the radio buttons with the same parent. Checking
// one, by a click or by code, unchecks the others and runs its OnClick;
// unchecking, or checking a checked one again, runs nothing. A click, Space,
// or Alt and the accelerator check it; the arrow keys move the focus to the
// next or previous button of the group and check that one.
class TRadioButton : public TWinControl {
public:
    KV_CLASS_NAME(TRadioButton)
    KV_PUBLISHED

    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return checked_; }
    void SetChecked(bool v);

    // Checks the button; OnClick runs through SetChecked.
    void Click() override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;

protected:
    bool Accelerate() override;

private:
    bool checked_ = false;
};
