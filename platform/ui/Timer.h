#pragma once

#include <cstdint>

#include "platform/classes/Component.h"
#include "platform/classes/Event.h"

class Backend;

// Fires OnTimer every Interval milliseconds while Enabled, through the
// application's backend. A timer runs only with an interval above 0 and a
// handler; changing any of the three restarts the count.
class TTimer : public TComponent {
public:
    KV_CLASS_NAME(TTimer)
    KV_PUBLISHED

    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t interval);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

    // Whether the backend has been asked to fire this timer.
    bool Running() const { return runningOn_ != nullptr; }
    // Called by the backend when the interval has passed.
    virtual void Timer();

private:
    void UpdateTimer();

    bool enabled_ = true;
    std::uint32_t interval_ = 1000;
    TNotifyEvent onTimer_;
    Backend* runningOn_ = nullptr;
};
