/*
 * Drives the model's timers and deferred presents from FLTK timeouts. Each started timer is one
 * entry with a due time, and Arm keeps a single FLTK timeout pending for the earliest one. FireDue
 * runs every entry that is due, moves it along its grid and re-arms. Each tick asks for a present:
 * SchedulePresent folds repeated requests into one zero-delay timeout, and PresentNow drops that
 * timeout and presents at once. The loops present before waiting or after checking, then hand
 * control to FLTK.
 */
#include "platform/ui/fltk/EventLoop.h"

#include <algorithm>

#include <FL/Fl.H>

#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "platform/ui/fltk/Guarded.h"

namespace {
EventLoop::Clock::duration IntervalOf(const TTimer& timer)
{
    return std::chrono::milliseconds(timer.Interval());
}
} // namespace

EventLoop::EventLoop(std::function<void()> present) : present_(std::move(present)) {}

EventLoop::~EventLoop()
{
    Fl::remove_timeout(&EventLoop::OnTimeout, this);
    Fl::remove_timeout(&EventLoop::OnPresent, this);
}

void EventLoop::StartTimer(TTimer& timer)
{
    // Restarting a running timer replaces its entry, so a timer has at most one entry and its grid
    // starts again from now.
    std::erase_if(timers_, [&](const Entry& e) { return e.Timer == &timer; });
    timers_.push_back({&timer, Clock::now() + IntervalOf(timer)});
    Arm();
}

void EventLoop::StopTimer(TTimer& timer)
{
    std::erase_if(timers_, [&](const Entry& e) { return e.Timer == &timer; });
    Arm();
}

void EventLoop::Arm()
{
    // Removed first, so this loop never has more than one pending timeout; every change to the
    // list ends in Arm.
    Fl::remove_timeout(&EventLoop::OnTimeout, this);
    if (timers_.empty())
        return;
    const auto next = std::min_element(timers_.begin(), timers_.end(),
                                       [](const Entry& a, const Entry& b) { return a.Due < b.Due; });
    // An overdue entry gives zero rather than a negative delay, so FLTK fires it on its next wait.
    const auto wait = std::max(next->Due - Clock::now(), Clock::duration::zero());
    // FLTK takes seconds as a double: 250 ms becomes 0.25.
    Fl::add_timeout(std::chrono::duration<double>(wait).count(), &EventLoop::OnTimeout, this);
}

void EventLoop::OnTimeout(void* self)
{
    static_cast<EventLoop*>(self)->FireDue();
}

void EventLoop::FireDue()
{
    // Taken once: entries that fall due while handlers run wait for the next timeout.
    const Clock::time_point now = Clock::now();
    for (;;) {
        const auto next = std::min_element(timers_.begin(), timers_.end(),
                                           [](const Entry& a, const Entry& b) { return a.Due < b.Due; });
        if (next == timers_.end() || next->Due > now)
            break;
        // Rescheduled before it fires, so a handler that stops or restarts
        // its timer has the last word.
        const Clock::duration interval = IntervalOf(*next->Timer);
        next->Due += interval;
        // Example: interval 100, due 1000, now 1350. Due becomes 1100, still not after now, so
        // (1350 - 1100) / 100 + 1 = 3 intervals more give 1400, the first grid point after now;
        // the ticks at 1100 to 1300 are dropped.
        if (next->Due <= now)
            next->Due += interval * ((now - next->Due) / interval + 1);
        TTimer* timer = next->Timer;
        // Armed before the handler runs: one that opens a modal loop still
        // gets the other timers' ticks inside it.
        Arm();
        Guarded([&] { timer->Timer(); });
        SchedulePresent();
    }
    // Also covers a timeout that arrived with nothing yet due: FLTK has used the timeout that
    // called this, so a new one is needed.
    Arm();
}

void EventLoop::SchedulePresent()
{
    // Requests made before the present runs fold into this one.
    if (presentScheduled_)
        return;
    presentScheduled_ = true;
    Fl::add_timeout(0.0, &EventLoop::OnPresent, this);
}

void EventLoop::OnPresent(void* self)
{
    static_cast<EventLoop*>(self)->PresentNow();
}

void EventLoop::PresentNow()
{
    // A direct call drops the pending timeout, so the same changes are not presented twice.
    if (presentScheduled_) {
        presentScheduled_ = false;
        Fl::remove_timeout(&EventLoop::OnPresent, this);
    }
    present_();
}

void EventLoop::Run(const TApplication& application)
{
    RunUntil([&] { return application.Terminated(); });
}

void EventLoop::RunUntil(const std::function<bool()>& done)
{
    // Changes made before the loop starts show before the first wait.
    PresentNow();
    // The wait blocks until an event or a timeout arrives; Done is checked after each.
    while (!done())
        Fl::wait(1e20);
}

void EventLoop::ProcessMessages()
{
    // Handles pending events without blocking, then presents what they changed.
    Fl::check();
    PresentNow();
}
