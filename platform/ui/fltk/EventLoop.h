#pragma once

#include <chrono>
#include <functional>
#include <vector>

class TApplication;
class TTimer;

// FLTK's loop as the forms see it: timers on a fixed grid, the modal and the
// main loop, and deferred presents. Timers fire inside every loop that waits
// on FLTK, message boxes and the file chooser included.
class EventLoop {
public:
    using Clock = std::chrono::steady_clock;

    // Present shows what changed in every form; it runs once per burst of
    // changes, after the events and ticks that made them.
    explicit EventLoop(std::function<void()> present);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Each due time is the previous one plus the interval, so a late tick
    // does not move the later ones; ticks missed altogether (a blocked loop)
    // are dropped, not fired in a burst.
    void StartTimer(TTimer& timer);
    void StopTimer(TTimer& timer);

    // The first change after a present schedules the next one.
    void SchedulePresent();
    // Presents now what is pending.
    void PresentNow();

    void Run(const TApplication& application);
    // Waits on events until Done says so.
    void RunUntil(const std::function<bool()>& done);
    void ProcessMessages();

private:
    struct Entry {
        TTimer* Timer;
        Clock::time_point Due;
    };

    static void OnTimeout(void* self);
    static void OnPresent(void* self);
    void FireDue();
    void Arm();

    std::function<void()> present_;
    std::vector<Entry> timers_;
    bool presentScheduled_ = false;
};
