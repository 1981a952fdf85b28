/*
 * Keeps a timer registered with at most one backend at a time. Each effective change of Enabled or
 * Interval, and each handler assignment, calls UpdateTimer. UpdateTimer stops any current
 * registration. It starts a new one only when the timer is enabled, the interval is above 0, a
 * handler is set and an application exists. runningOn_ records which backend to stop, including in
 * the destructor.
 */
#include "platform/ui/Timer.h"

#include "platform/classes/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"

const TPropertyList& TTimer::PublishedList()
{
    static const TPropertyList list(TComponent::PublishedList(), {
        TPropInfo::Boolean<TTimer>("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).WithDefault(1),
        TPropInfo::Integer<TTimer>("Interval", &TTimer::Interval, &TTimer::SetInterval)
            .WithDefault(1000)
            .WithRange(0, 0xFFFFFFFF),
        TPropInfo::Event<TTimer>("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer),
    });
    return list;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer()
{
    // The timer is stopped on the backend it was started on, not on whichever backend is current
    // now.
    if (runningOn_)
        runningOn_->StopTimer(*this);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(std::uint32_t interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    // There is no equality check here, so every assignment restarts the count.
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    if (runningOn_)
        runningOn_->StopTimer(*this);
    runningOn_ = nullptr;
    // Without an application the timer stays stopped until a later setter runs UpdateTimer again.
    Backend* backend = Application ? &Application->GetBackend() : nullptr;
    if (enabled_ && interval_ > 0 && onTimer_ && backend) {
        backend->StartTimer(*this);
        runningOn_ = backend;
    }
}

void TTimer::Timer()
{
    // The handler runs only while the timer is enabled and has a handler.
    if (enabled_ && onTimer_)
        onTimer_(this);
}
