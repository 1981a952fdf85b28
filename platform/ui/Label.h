#pragma once

#include "platform/ui/WinControl.h"

// A caption on a form. The backend draws it as a widget; it paints nothing
// into the form's surface. Alt and its accelerator focus FocusControl.
// AutoSize is kept for the backend, which knows the font's measures.
class TLabel : public TWinControl {
public:
    KV_CLASS_NAME(TLabel)
    KV_PUBLISHED

    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);

protected:
    bool Accelerate() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    TWinControl* focusControl_ = nullptr;
};
