#pragma once

#include "platform/classes/Component.h"
#include "platform/ui/UiTypes.h"

class Backend;

// The screen: its size and the application-wide cursor.
class TScreen : public TComponent {
public:
    KV_CLASS_NAME(TScreen)

    TScreen(TComponent* owner, Backend& backend) : TComponent(owner), backend_(&backend) {}

    int Width() const;
    int Height() const;
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

private:
    Backend* backend_;
    TCursor cursor_ = TCursor::crDefault;
};

extern TScreen* Screen;
