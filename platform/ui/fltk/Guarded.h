#pragma once

#include <exception>

#include "platform/ui/Application.h"

// Runs a model handler from a toolkit callback. An exception must not unwind
// through the toolkit's C-style callbacks: it gets the application's default
// error report, and the loop goes on.
template <class F>
void Guarded(F&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        if (Application)
            Application->ShowException(error);
    }
}
