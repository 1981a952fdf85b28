#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/graphics/Color.h"
#include "platform/ui/Application.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "tests/platform/ui/fltk/XClient.h"
#include "tests/support/VirtualDisplay.h"

// One virtual display and one backend for the whole test program (the
// toolkit keeps its display connection for the process's life); each test
// gets a fresh application and a client connection of its own.
class FltkTest : public ::testing::Test {
protected:
    static constexpr int ScreenWidth = 640;
    static constexpr int ScreenHeight = 480;
    // Ticks of a 20 ms timer after which a test that plays the user from
    // inside a modal loop gives up, so a fault fails the test, not hangs it.
    static constexpr int GiveUpTicks = 250;

    FltkTest();
    ~FltkTest() override;

    // Pumps the backend's events until Done holds or a few seconds pass;
    // whether Done held.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Shows Form and waits until its window is on the screen and presented.
    void ShowAndWait(TForm& form);
    // Makes Form a borderless stay-on-top window of Colour over the whole
    // screen, as the saver's is.
    static void MakeScreenCover(TForm& form, TColor colour);

    static FltkBackend& Backend();
    static const std::string& DisplayName();

    TApplication app{Backend()};
    XClient client{DisplayName()};
};
