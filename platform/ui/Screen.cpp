/*
 * Wraps the backend's screen queries and the application-wide cursor. size_ holds the last size
 * seen. Changed uses it to find borderless forms that covered the old screen and to resize them to
 * the new one before OnChange runs.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"

TScreen* Screen = nullptr;

TScreen::TScreen(TComponent* owner, Backend& backend)
    : TComponent(owner), backend_(&backend), size_(backend.ScreenSize())
{
}

int TScreen::Width() const
{
    // The size is asked of the backend on each call; size_ serves only Changed.
    return backend_->ScreenSize().X;
}

int TScreen::Height() const
{
    return backend_->ScreenSize().Y;
}

TRect TScreen::PrimaryMonitor() const
{
    return backend_->PrimaryMonitor();
}

void TScreen::SetCursor(TCursor cursor)
{
    // Only a different cursor reaches the backend.
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    backend_->SetCursor(cursor);
}

void TScreen::Changed()
{
    const TPoint old = size_;
    size_ = backend_->ScreenSize();
    if (TComponent* owner = Owner()) {
        // Example: going from 1920x1080 to 2560x1440, a bsNone form at (0,0,1920,1080) becomes
        // (0,0,2560,1440). Forms at any other rectangle keep their bounds.
        const TRect covered = Rect(0, 0, old.X, old.Y);
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            auto* form = dynamic_cast<TForm*>(owner->Components(i));
            if (form && form->BorderStyle() == TFormBorderStyle::bsNone && form->BoundsRect() == covered)
                form->SetBounds(0, 0, size_.X, size_.Y);
        }
    }
    if (OnChange) {
        // With an application, OnChange runs through its HandleEvent; without one, it is called
        // directly.
        if (Application)
            Application->HandleEvent([&] { OnChange(this); });
        else
            OnChange(this);
    }
}
