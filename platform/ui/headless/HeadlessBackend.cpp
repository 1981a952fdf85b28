/*
 * Implements the test backend around a manual clock, a list of shown forms and queues of scripted
 * answers. Timer ticks and user input both go through Deliver, which runs the handler, sends what
 * it raises to the application's error report and then calls Flush. Flush repaints the shown forms
 * and stores their changed rectangles until TakePresented collects them. Input reaches only a form
 * that Reachable reports as shown and taking input. Modal loops, message boxes and file dialogs
 * each count a reassert while a grab is held, and the calls they answer are recorded for the test
 * to inspect.
 */
#include "platform/ui/headless/HeadlessBackend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

// The screen starts as a single monitor at the origin, so PrimaryMonitor's front() always has an
// element to return.
HeadlessBackend::HeadlessBackend(TPoint screenSize) : monitors_{Rect(0, 0, screenSize.X, screenSize.Y)} {}

void HeadlessBackend::StartTimer(TTimer& timer)
{
    // Stopping first means a restart replaces the timer's entry rather than adding a second one,
    // so each timer is scheduled at most once.
    StopTimer(timer);
    // Order records when the current interval began and breaks ties between timers that fall due
    // at the same moment.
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
    // A negative step is treated as zero, so the clock never runs backwards.
    const std::int64_t end = now_ + std::max<std::int64_t>(ms, 0);
    for (;;) {
        // Finds the earliest due timer, and among equal due times the one whose interval began
        // first. For example, if A and B both have a 10 ms interval and A started first,
        // Advance(25) fires A at 10, B at 10, A at 20 and B at 20, then leaves the clock at 25.
        const auto next = std::min_element(timers_.begin(), timers_.end(), [](const Schedule& a, const Schedule& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (next == timers_.end() || next->Due > end)
            break;
        // The clock stands at the tick's due time while the handler runs, so Now() inside the
        // handler reads that time.
        now_ = next->Due;
        // The pointer is copied out because the handler may erase or add schedules, and that would
        // leave the iterator invalid.
        TTimer* timer = next->Timer;
        // Rescheduled before it fires, so a handler that stops or restarts
        // its timer has the last word.
        next->Due += timer->Interval();
        next->Order = nextOrder_++;
        Deliver([timer] { timer->Timer(); });
    }
    // The clock always ends at the requested time, even when the last tick fell earlier or no
    // timer fired at all.
    now_ = end;
}

void HeadlessBackend::Flush()
{
    // A paint handler may hide a form; work on a copy of the list.
    const std::vector<TForm*> forms = shown_;
    for (TForm* form : forms) {
        // A form hidden by an earlier form's paint handler is skipped rather than painted.
        if (std::find(shown_.begin(), shown_.end(), form) == shown_.end())
            continue;
        form->Update();
        // scratch_ is reused as a buffer across calls, and the rectangles accumulate per form
        // until TakePresented is called.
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
    // Hands back the stored list and leaves an empty one in its place, so each rectangle is
    // reported only once.
    return std::exchange(it->second, {});
}

void HeadlessBackend::Deliver(const std::function<void()>& work)
{
    try {
        work();
        Flush();
    } catch (const HeadlessScriptError&) {
        // Script errors bypass the error report, so the test itself fails on them.
        throw;
    } catch (const std::exception& error) {
        // Without an application there is no report to send the error to, so it propagates to the
        // caller.
        if (!Application)
            throw;
        Application->HandleException(error);
        // Flushes again, because the handler may have invalidated part of a form before it threw.
        Flush();
    }
}

bool HeadlessBackend::Reachable(const TForm& form) const
{
    // AcceptsInput is false while another form is modal; this is the refusal that every input
    // method reports as false.
    return std::find(shown_.begin(), shown_.end(), &form) != shown_.end() && form.AcceptsInput();
}

bool HeadlessBackend::KeyDown(TForm& form, std::uint16_t key, TShiftState shift)
{
    if (!Reachable(form))
        return false;
    Deliver([&] { form.DispatchKeyDown(key, shift); });
    return true;
}

bool HeadlessBackend::KeyPress(TForm& form, char key)
{
    if (!Reachable(form))
        return false;
    Deliver([&] { form.DispatchKeyPress(key); });
    return true;
}

bool HeadlessBackend::Type(TForm& form, std::string_view text)
{
    for (const char c : text) {
        // Letters map to their upper-case key code ('a' gives 65), and other characters keep their
        // code as an unsigned byte, so a byte above 127 gives 128 to 255 rather than a negative
        // number. The loop stops at the first refused character, but the characters before it have
        // already been delivered.
        const auto key = static_cast<std::uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c));
        if (!KeyDown(form, key) || !KeyPress(form, c))
            return false;
    }
    return true;
}

bool HeadlessBackend::MouseDown(TForm& form, int x, int y, TMouseButton button, TShiftState shift)
{
    if (!Reachable(form))
        return false;
    Deliver([&] { form.DispatchMouseDown(button, shift, x, y); });
    return true;
}

bool HeadlessBackend::MouseMove(TForm& form, int x, int y, TShiftState shift)
{
    if (!Reachable(form))
        return false;
    Deliver([&] { form.DispatchMouseMove(shift, x, y); });
    return true;
}

bool HeadlessBackend::MouseUp(TForm& form, int x, int y, TMouseButton button, TShiftState shift)
{
    if (!Reachable(form))
        return false;
    Deliver([&] { form.DispatchMouseUp(button, shift, x, y); });
    return true;
}

bool HeadlessBackend::Click(TForm& form, const std::string& controlName)
{
    auto* control = dynamic_cast<TControl*>(form.FindComponent(controlName));
    // The ParentForm check rejects a control found under this name that belongs to another form.
    // CanUse covers a hidden or disabled control.
    if (!control || control->ParentForm() != &form || !control->CanUse() || !Reachable(form))
        return false;
    Deliver([&] {
        // Focus moves first, so the click handler already sees this control as the form's active
        // one.
        if (auto* w = dynamic_cast<TWinControl*>(control); w && w->CanFocus())
            form.SetActiveControl(w);
        control->Click();
    });
    return true;
}

void HeadlessBackend::ControlChanged(TControl& control)
{
    // Only the control's name is logged here; the test reads the log through ControlEvents.
    controlEvents_.push_back("changed " + control.Name());
}

void HeadlessBackend::ControlDestroyed(TControl& control)
{
    controlEvents_.push_back("destroyed " + control.Name());
}

int HeadlessBackend::FormChanges(const TForm& form) const
{
    const auto it = formChanges_.find(&form);
    // A form that never reported a change, or was hidden since, counts zero.
    return it == formChanges_.end() ? 0 : it->second;
}

void HeadlessBackend::SetMonitors(std::vector<TRect> monitors)
{
    // Refused because PrimaryMonitor takes the front of this list.
    if (monitors.empty())
        throw std::invalid_argument("a screen needs a monitor");
    const bool changed = monitors != monitors_;
    monitors_ = std::move(monitors);
    // The application hears only of a real change; setting the same list again does nothing.
    if (changed && Application)
        Deliver([] { Application->ScreenChanged(); });
}

TPoint HeadlessBackend::ScreenSize() const
{
    TPoint size{0, 0};
    // The screen is taken to span from (0, 0) to the furthest right and bottom edges. For example,
    // monitors (0,0,1024,768) and (1024,0,2944,1080) give a size of 2944 by 1080.
    for (const TRect& m : monitors_) {
        size.X = std::max(size.X, m.Right);
        size.Y = std::max(size.Y, m.Bottom);
    }
    return size;
}

bool HeadlessBackend::FindWindowByTitle(const std::string& title)
{
    titleSearches_.push_back(title);
    // Only the latest title counts as the program's own window; earlier titles stay in the history
    // but no longer match.
    if (!applicationTitles_.empty() && applicationTitles_.back() == title)
        return true;
    return std::find(foreignTitles_.begin(), foreignTitles_.end(), title) != foreignTitles_.end();
}

TGrabResult HeadlessBackend::GrabInput()
{
    TGrabResult answer{TGrabStatus::Success, TGrabStatus::Success};
    if (!grabAnswers_.empty()) {
        answer = grabAnswers_.front();
        grabAnswers_.pop_front();
    }
    // Every attempt is recorded, including refused ones, so tests can count the retries.
    grabCalls_.push_back(answer);
    // A refused answer leaves any earlier grab state untouched.
    if (answer.Granted())
        grabbed_ = true;
    return answer;
}

TGrabResult HeadlessBackend::GrabInputWithin(std::chrono::milliseconds patience)
{
    TGrabResult answer = GrabInput();
    // With 2500 ms of patience, attempts happen at waited 0 and 1000, and the loop ends at 2000
    // because 3000 exceeds 2500, giving three GrabInput calls in all. No real time passes between
    // attempts.
    for (auto waited = std::chrono::milliseconds(0); !answer.Granted() && waited + std::chrono::seconds(1) <= patience;
         waited += std::chrono::seconds(1)) {
        const auto worthWaiting = [](TGrabStatus s) {
            return s == TGrabStatus::AlreadyGrabbed || s == TGrabStatus::Frozen;
        };
        // Retries only while at least one device reports another client's grab or a frozen state;
        // any other refusal ends the loop at once.
        if (!worthWaiting(answer.Keyboard) && !worthWaiting(answer.Pointer))
            break;
        answer = GrabInput();
    }
    return answer;
}

void HeadlessBackend::ReleaseInput()
{
    // Counted even when nothing is held.
    ++releaseCalls_;
    grabbed_ = false;
}

void HeadlessBackend::QueueModalScript(std::function<void(TForm&)> script)
{
    modalScripts_.push_back(std::move(script));
}

void HeadlessBackend::ShowForm(TForm& form)
{
    if (std::find(shown_.begin(), shown_.end(), &form) == shown_.end())
        shown_.push_back(&form);
    // Invalidating the whole form makes the first Flush present all of it.
    form.Invalidate();
    Flush();
}

void HeadlessBackend::HideForm(TForm& form)
{
    std::erase(shown_, &form);
    // Drops any rectangles not yet taken and the change count, so a form shown again starts fresh.
    presented_.erase(&form);
    formChanges_.erase(&form);
}

void HeadlessBackend::Run(TApplication&)
{
    Flush();
    // Returns as soon as the script does; there is no loop waiting for the main form to close.
    if (runScript_)
        runScript_();
}

void HeadlessBackend::RunModal(TForm& form)
{
    Flush();
    // Only the oldest queued script runs, once; a loop without a script must already be done.
    if (!modalScripts_.empty()) {
        auto script = std::move(modalScripts_.front());
        modalScripts_.pop_front();
        script(form);
        Flush();
    }
    // Raising here stands in for a loop that would otherwise never end.
    if (!form.ModalDone())
        throw HeadlessScriptError("headless modal loop: nothing closed " + form.Name());
    AfterModal();
}

void HeadlessBackend::AfterModal()
{
    // Counts only while a grab is held, as the real backend takes the grabs again only when they
    // are wanted.
    if (grabbed_)
        ++reasserts_;
}

int HeadlessBackend::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    // The call is recorded before it is answered, so the test sees it even when it answers with
    // the default.
    boxes_.push_back({text, caption, flags});
    AfterModal();
    if (boxAnswers_.empty())
        return IDOK;
    const int answer = boxAnswers_.front();
    boxAnswers_.pop_front();
    return answer;
}

std::optional<std::string> HeadlessBackend::OpenFileDialog(const TOpenDialogOptions& options)
{
    fileDialogs_.push_back(options);
    AfterModal();
    if (fileAnswers_.empty())
        return std::nullopt;
    auto answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}
