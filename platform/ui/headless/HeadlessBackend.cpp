#include "platform/ui/headless/HeadlessBackend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

void HeadlessBackend::StartTimer(TTimer& timer)
{
    StopTimer(timer);
    timers_.push_back({&timer, now_ + timer.Interval(), nextOrder_++});
}

void HeadlessBackend::StopTimer(TTimer& timer)
{
    std::erase_if(timers_, [&](const Schedule& s) { return s.Timer == &timer; });
}

bool HeadlessBackend::TimerScheduled(const TTimer& timer) const
{
    return std::any_of(timers_.begin(), timers_.end(), [&](const Schedule& s) { return s.Timer == &timer; });
}

void HeadlessBackend::Advance(std::int64_t ms)
{
    const std::int64_t end = now_ + std::max<std::int64_t>(ms, 0);
    for (;;) {
        const auto next = std::min_element(timers_.begin(), timers_.end(), [](const Schedule& a, const Schedule& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (next == timers_.end() || next->Due > end)
            break;
        now_ = next->Due;
        TTimer* timer = next->Timer;
        // Rescheduled before it fires, so a handler that stops or restarts
        // its timer has the last word.
        next->Due += timer->Interval();
        next->Order = nextOrder_++;
        timer->Timer();
        Flush();
    }
    now_ = end;
}

void HeadlessBackend::Flush()
{
    // A paint handler may hide a form; work on a copy of the list.
    const std::vector<TForm*> forms = shown_;
    for (TForm* form : forms) {
        if (std::find(shown_.begin(), shown_.end(), form) == shown_.end())
            continue;
        form->Update();
        form->TakeChangedRects(scratch_);
        auto& list = presented_[form];
        list.insert(list.end(), scratch_.begin(), scratch_.end());
    }
}

std::vector<TRect> HeadlessBackend::TakePresented(const TForm& form)
{
    auto it = presented_.find(&form);
    if (it == presented_.end())
        return {};
    return std::exchange(it->second, {});
}

void HeadlessBackend::KeyDown(TForm& form, std::uint16_t key, TShiftState shift)
{
    form.DispatchKeyDown(key, shift);
    Flush();
}

void HeadlessBackend::MouseDown(TForm& form, int x, int y, TMouseButton button, TShiftState shift)
{
    form.DispatchMouseDown(button, shift, x, y);
    Flush();
}

void HeadlessBackend::MouseMove(TForm& form, int x, int y, TShiftState shift)
{
    form.DispatchMouseMove(shift, x, y);
    Flush();
}

void HeadlessBackend::QueueModalScript(std::function<void(TForm&)> script)
{
    modalScripts_.push_back(std::move(script));
}

void HeadlessBackend::ShowForm(TForm& form)
{
    if (std::find(shown_.begin(), shown_.end(), &form) == shown_.end())
        shown_.push_back(&form);
    form.Invalidate();
    Flush();
}

void HeadlessBackend::HideForm(TForm& form)
{
    std::erase(shown_, &form);
    presented_.erase(&form);
}

void HeadlessBackend::Run(TApplication&)
{
    Flush();
    if (runScript_)
        runScript_();
}

void HeadlessBackend::RunModal(TForm& form)
{
    Flush();
    if (!modalScripts_.empty()) {
        auto script = std::move(modalScripts_.front());
        modalScripts_.pop_front();
        script(form);
        Flush();
    }
    if (form.ModalResult() == mrNone)
        throw std::logic_error("headless modal loop: nothing closed " + form.Name());
}

int HeadlessBackend::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    boxes_.push_back({text, caption, flags});
    if (boxAnswers_.empty())
        return IDOK;
    const int answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
}

std::optional<std::string> HeadlessBackend::OpenFileDialog(const TOpenDialogOptions& options)
{
    fileDialogs_.push_back(options);
    if (fileAnswers_.empty())
        return std::nullopt;
    auto answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}
