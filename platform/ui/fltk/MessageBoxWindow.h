#pragma once

#include <functional>
#include <string>

#include "platform/graphics/Rect.h"

class Fl_Window;

// A message box: a small modal window titled with the caption, an icon for
// its kind (information, warning, error, question), the text, and OK, OK and
// Cancel, or Yes and No. Enter presses the first button; Esc cancels, or
// answers OK where OK is the only button.
//
// Shown centred on Monitor; Shown runs once the window is up (the backend
// gives it the cursor and the keyboard there). Waits on the toolkit's loop,
// so timers keep firing, and returns IDOK, IDCANCEL, IDYES or IDNO.
int RunMessageBox(const std::string& text, const std::string& caption, unsigned flags, const TRect& monitor,
                  const std::function<void(Fl_Window&)>& shown);
