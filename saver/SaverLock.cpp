/*
 * Makes saver mode a screen lock through static steps around the saver window's life. The instance
 * lock lives in a function-local optional, so it stays held until the process exits, and a
 * repeated claim in the same process returns true at once. The remaining steps pass the lock state
 * on to TGuardLink and TSleepLock, and every failure is reported on stderr.
 */
#include "saver/SaverLock.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "platform/system/GuardLink.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/SecretProcess.h"
#include "platform/system/SleepLock.h"
#include "platform/ui/Backend.h"

namespace {
constexpr auto GrabPatience = std::chrono::seconds(5);

// Static, so the lock that Acquire fills in is not released until static destruction at exit.
std::optional<TInstanceLock>& Held()
{
    static std::optional<TInstanceLock> lock;
    return lock;
}

const char* Why(TGrabStatus status)
{
    switch (status) {
    case TGrabStatus::AlreadyGrabbed: return "another program holds it";
    case TGrabStatus::Frozen: return "another program froze it";
    case TGrabStatus::NotViewable: return "the screen is not viewable";
    case TGrabStatus::InvalidTime: return "the request came too late";
    default: return "the X server refused";
    }
}
} // namespace

bool TSaverLock::ClaimInstance(const std::string& display)
{
    std::string problem;
    // Runs on every call, even a repeated one, and a failure is only printed.
    if (!MakeProcessSecret(problem))
        std::fprintf(stderr, "kolvane: %s\n", problem.c_str());
    if (Held())
        return true;
    problem.clear();
    // Named per display, so savers on different displays do not exclude each other: display ":0"
    // gives "saver-:0".
    switch (TInstanceLock::Acquire("saver-" + display, Held(), problem)) {
    case TInstanceLock::TOutcome::Acquired: return true;
    case TInstanceLock::TOutcome::HeldElsewhere: return false;
    case TInstanceLock::TOutcome::Unavailable:
        std::fprintf(stderr, "kolvane: running without the single-instance lock: %s\n", problem.c_str());
        return true;
    }
    return true;
}

bool TSaverLock::TakeInput(Backend& backend)
{
    for (const std::string& key : backend.GrabBreakingKeys())
        std::fprintf(stderr,
                     "kolvane: warning: the keyboard map has %s, which can break the screen lock; see Limits in "
                     "the README\n",
                     key.c_str());
    TGuardLink::Handover();
    const TGrabResult grab = backend.GrabInputWithin(GrabPatience);
    if (grab.Granted())
        return true;
    // When both grabs failed, the keyboard wins, so only its status is printed.
    const bool keyboard = grab.Keyboard != TGrabStatus::Success;
    std::fprintf(stderr, "kolvane: cannot grab the %s: %s\n", keyboard ? "keyboard" : "pointer",
                 Why(keyboard ? grab.Keyboard : grab.Pointer));
    return false;
}

void TSaverLock::Armed(bool passwordInForce)
{
    if (passwordInForce)
        TGuardLink::Locked();
    else
        TGuardLink::Unlocked();
}

void TSaverLock::Covered()
{
    TGuardLink::Covered();
    TSleepLock::Release();
}

void TSaverLock::Ending()
{
    TGuardLink::Unlocked();
}
