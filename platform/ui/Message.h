#pragma once

#include <cstdint>

// A window message as a form dispatches it to the handler registered for its
// number. Result is what the handler answers.
struct TMessage {
    std::uint32_t Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;

// WParam of WM_SYSCOMMAND when the system wants to start a screen saver.
constexpr std::intptr_t SC_SCREENSAVE = 0xF140;
