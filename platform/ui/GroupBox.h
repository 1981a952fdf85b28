#pragma once

#include "platform/ui/WinControl.h"

// A framed, captioned container for other controls; Alt and its accelerator
// focus the first control inside that can take the focus.
class TGroupBox : public TWinControl {
public:
    KV_CLASS_NAME(TGroupBox)
    KV_PUBLISHED

    explicit TGroupBox(TComponent* owner);

protected:
    bool Accelerate() override;
};
