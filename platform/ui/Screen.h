#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Event.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/UiTypes.h"

class Backend;

// The screen: its size (all monitors together), the primary monitor, and
// the application-wide cursor.
class TScreen : public TComponent {
public:
    KV_CLASS_NAME(TScreen)

    TScreen(TComponent* owner, Backend& backend);

    int Width() const;
    int Height() const;
    TRect PrimaryMonitor() const;
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // The backend saw the screen's size or its monitors change (RandR).
    // Every borderless form of the application that covered the whole
    // screen before now covers the new one (the saver's window: its new
    // area is painted at once), and then OnChange runs.
    void Changed();
    TNotifyEvent OnChange;

private:
    Backend* backend_;
    TPoint size_;
    TCursor cursor_ = TCursor::crDefault;
};

extern TScreen* Screen;
