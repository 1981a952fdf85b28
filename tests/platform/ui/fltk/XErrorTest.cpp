#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Form.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

#include <FL/x.H>

namespace {
using XErrorTest = FltkTest;

TEST_F(XErrorTest, AnXErrorIsReportedOnStderrAndTheProgramGoesOn)
{
    ASSERT_TRUE(Backend().GrabInput().Granted());
    testing::internal::CaptureStderr();
    // A window that is not there, as when another client's window vanished
    // between a look and a request.
    XRaiseWindow(fl_display, 0x7FFFFF0);
    XSync(fl_display, False);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("kolvane: X error: BadWindow"), std::string::npos) << reported;
    EXPECT_NE(reported.find("resource 0x7fffff0"), std::string::npos) << reported;

    // Still running, still holding the grabs.
    EXPECT_EQ(client.GrabKeyboard(), 1); // AlreadyGrabbed
    Backend().ReleaseInput();
}
} // namespace
