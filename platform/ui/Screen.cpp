#include "platform/ui/Screen.h"

#include "platform/ui/Backend.h"

TScreen* Screen = nullptr;

int TScreen::Width() const
{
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
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    backend_->SetCursor(cursor);
}
