/*
 * Holds the one virtual display and backend behind FltkTest. They are built lazily on first use
 * and deleted by a global test environment after all tests. Shared exports the display before it
 * creates the backend. The fixture's destructor releases any input grab and resets the cursor, so
 * one test's state does not reach the next. WaitUntil and ShowAndWait pump backend events while
 * they poll.
 */
#include "tests/platform/ui/fltk/FltkFixture.h"

#include <thread>

#include "platform/ui/Form.h"

namespace {
struct Shared {
    VirtualDisplay Display{640, 480};
    std::unique_ptr<FltkBackend> Backend;
    Shared()
    {
        Display.Export();
        Backend = std::make_unique<FltkBackend>();
    }
};

Shared* shared = nullptr;

Shared& TheShared()
{
    // Built on the first Backend or DisplayName call, which the first fixture's app member makes.
    if (!shared)
        shared = new Shared();
    return *shared;
}

// Stops the backend, then Xvfb, once every test is over.
class DisplayEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete shared;
        shared = nullptr;
    }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);
} // namespace

FltkBackend& FltkTest::Backend()
{
    return *TheShared().Backend;
}

const std::string& FltkTest::DisplayName()
{
    return TheShared().Display.Name();
}

FltkTest::FltkTest() = default;

FltkTest::~FltkTest()
{
    Backend().ReleaseInput();
    Backend().SetCursor(TCursor::crDefault);
}

bool FltkTest::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Pumping before each check lets the event-driven state that done inspects advance.
        Backend().ProcessMessages();
        if (done())
            return true;
        // done is checked after each pump before the deadline is, so a condition met at the last
        // pump still counts.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void FltkTest::ShowAndWait(TForm& form)
{
    form.Show();
    // WindowOf must be nonzero before Viewable is asked about it.
    ASSERT_TRUE(WaitUntil([&] { return Backend().WindowOf(form) && client.Viewable(Backend().WindowOf(form)); }));
    Backend().ProcessMessages();
}

void FltkTest::MakeScreenCover(TForm& form, TColor colour)
{
    form.SetBorderStyle(TFormBorderStyle::bsNone);
    form.SetFormStyle(TFormStyle::fsStayOnTop);
    form.SetBounds(0, 0, ScreenWidth, ScreenHeight);
    form.SetColor(colour);
}
