#pragma once

#include <exception>

#include "platform/ui/Application.h"

// Runs a model handler from a toolkit callback. An exception must not unwind
// through the toolkit's C-style callbacks: it goes to the application's
// error report, and the loop goes on.
template <class F>
void Guarded(F&& handler)
{
    if (Application) {
        Application->HandleEvent(handler);
        return;
    }
    try {
        handler();
    } catch (const std::exception&) {
        // No application to report to: the event is lost, the loop is not.
    }
}
