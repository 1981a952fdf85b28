/*
 * Runs the FLTK backend on a virtual X display split into two side-by-side heads of 1280x720. The
 * backend should report a screen that spans both heads and a primary monitor that is the left head
 * alone. A borderless, stay-on-top black form is stretched over the whole screen, and a second X
 * client checks it. That client's own white windows must read back black on each head, which shows
 * the cover lies over both. A screen-centred dialog is then expected to centre within the first
 * head only.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/fltk/FltkBackend.h"
#include "tests/platform/ui/fltk/XClient.h"
#include "tests/support/VirtualDisplay.h"

namespace {
constexpr int HeadWidth = 1280;
constexpr int HeadHeight = 720;

TEST(TwoHeadsTest, ACoverSpansBothHeadsAndDialogsCentreOnTheFirst)
{
    VirtualDisplay host(2 * HeadWidth + 40, HeadHeight + 40);
    VirtualDisplay heads(host, 2, HeadWidth, HeadHeight);
    heads.Export();
    XClient client(heads.Name());
    FltkBackend backend;
    TApplication app(backend);
    // Polls for up to five seconds, processing backend messages before each check and sleeping 5
    // ms between checks. On timeout it returns false, so the EXPECT around it reports the failure
    // instead of hanging.
    const auto waitUntil = [&](const std::function<bool()>& done) {
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             std::chrono::steady_clock::now() < until;) {
            backend.ProcessMessages();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };

    EXPECT_EQ(backend.ScreenSize(), Point(2 * HeadWidth, HeadHeight));
    EXPECT_EQ(Screen->Width(), 2 * HeadWidth);
    EXPECT_EQ(backend.PrimaryMonitor(), Rect(0, 0, HeadWidth, HeadHeight));

    TForm* cover = nullptr;
    app.CreateForm(cover);
    cover->SetBorderStyle(TFormBorderStyle::bsNone);
    cover->SetFormStyle(TFormStyle::fsStayOnTop);
    cover->SetColor(clBlack);
    cover->SetBounds(0, 0, Screen->Width(), Screen->Height());
    cover->Show();
    // Another client's white window on each head, beneath the cover.
    client.CreateWindow(Bounds(100, 100, 200, 200), "left", "", true, 0xFFFFFF);
    client.CreateWindow(Bounds(HeadWidth + 100, 100, 200, 200), "right", "", true, 0xFFFFFF);
    const unsigned long window = backend.WindowOf(*cover);
    // Zero is what ReadScreen should give for every pixel of each 200x200 white window once the
    // black cover hides it.
    const std::vector<std::uint32_t> black(200 * 200, 0);
    EXPECT_TRUE(waitUntil([&] {
        return client.Viewable(window) && client.Geometry(window) == Rect(0, 0, 2 * HeadWidth, HeadHeight) &&
               client.ReadScreen(Bounds(100, 100, 200, 200)) == black &&
               client.ReadScreen(Bounds(HeadWidth + 100, 100, 200, 200)) == black;
    }));

    TForm* dialog = nullptr;
    app.CreateForm(dialog);
    dialog->SetBorderStyle(TFormBorderStyle::bsDialog);
    dialog->SetPosition(TPosition::poScreenCenter);
    dialog->SetBounds(0, 0, 200, 100);
    dialog->Show();
    // poScreenCenter centres on the primary head, not on the 2560-wide screen: left (1280 - 200) /
    // 2 = 540, top (720 - 100) / 2 = 310.
    EXPECT_EQ(dialog->BoundsRect(), Bounds((HeadWidth - 200) / 2, (HeadHeight - 100) / 2, 200, 100));
    dialog->Hide();
    cover->Hide();
    backend.ProcessMessages();
}
} // namespace
