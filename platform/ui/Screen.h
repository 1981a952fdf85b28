#pragma once

#include "platform/classes/Component.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/UiTypes.h"

class Backend;

// The screen: its size (all monitors together), the primary monitor, and
// the application-wide cursor.
class TScreen : public TComponent {
public:
    KV_CLASS_NAME(TScreen)

    TScreen(TComponent* owner, Backend& backend) : TComponent(owner), backend_(&backend) {}

    int Width() const;
    int Height() const;
    TRect PrimaryMonitor() const;
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

private:
    Backend* backend_;
    TCursor cursor_ = TCursor::crDefault;
};

extern TScreen* Screen;
