#pragma once

#include "platform/ui/WinControl.h"

// A push button. Enter clicks the form's Default button (or the focused
// button), Esc its Cancel button, Alt and the caption's accelerator this one.
// A click on a button whose ModalResult is not 0 first sets its form's
// ModalResult, then runs OnClick, so a handler's own value is the one that
// stays.
class TButton : public TWinControl {
public:
    KV_CLASS_NAME(TButton)
    KV_PUBLISHED

    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }

    void Click() override;
    // Enter and Space click a focused button.
    void KeyDown(std::uint16_t& key, TShiftState shift) override;

protected:
    bool Accelerate() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};
