#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Backend.h"

// A test drove the headless backend into a state no user could leave: a
// modal loop that nothing closes. It passes through the error report that
// catches what handlers raise, so the test sees it.
class HeadlessScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A backend without a window system, for tests. Forms paint into their
// surfaces, which tests read; time stands still until Advance moves the
// manual clock; input, modal loops, dialogs and the session services
// (grabs, window titles, monitors) are driven by the test, and each call is
// recorded.
//
// Every delivered event runs as in a real loop: an error escaping a handler
// goes to the application's error report (Application->HandleException)
// and the test goes on; then the forms repaint.
class HeadlessBackend : public Backend {
public:
    struct MessageBoxCall {
        std::string Text;
        std::string Caption;
        unsigned Flags;
        unsigned Icon() const { return Flags & MB_ICONMASK; }
    };

    explicit HeadlessBackend(TPoint screenSize = {1024, 768});

    // The manual clock, in milliseconds since the start.
    std::int64_t Now() const { return now_; }
    // Moves the clock on by Ms, firing every timer that falls due on the way,
    // in order of due time and, at equal times, of the start of their current
    // interval; a timer fires once per interval passed. Forms repaint after
    // each tick.
    void Advance(std::int64_t ms);
    bool TimerScheduled(const TTimer& timer) const;

    // Shown forms, in the order they were shown.
    const std::vector<TForm*>& ShownForms() const { return shown_; }
    // Repaints what is invalid in every shown form and collects the changed
    // rectangles as presented.
    void Flush();
    // The rectangles presented for Form since the last call.
    std::vector<TRect> TakePresented(const TForm& form);

    // Input, delivered like a real event. Each returns false, delivering
    // nothing, when the form is not shown or another form is modal.
    bool KeyDown(TForm& form, std::uint16_t key, TShiftState shift = 0);
    bool KeyPress(TForm& form, char key);
    // Each character as a key down (letters by their upper-case key, other
    // characters by their code) and then the character itself.
    bool Type(TForm& form, std::string_view text);
    bool MouseDown(TForm& form, int x, int y, TMouseButton button = TMouseButton::mbLeft, TShiftState shift = 0);
    bool MouseMove(TForm& form, int x, int y, TShiftState shift = 0);
    bool MouseUp(TForm& form, int x, int y, TMouseButton button = TMouseButton::mbLeft, TShiftState shift = 0);
    // Clicks the form's control of that name as a user would: it takes the
    // focus if it can, then its click runs. False when there is no such
    // control or the user could not reach it (hidden, disabled, or its form
    // not taking input).
    bool Click(TForm& form, const std::string& controlName);

    // What a modal loop does: the script runs with the modal form and must
    // leave it done (ModalResult set and the close allowed), as a user's
    // input would, else RunModal raises HeadlessScriptError rather than loop
    // for ever. Scripts are used once each, in order.
    void QueueModalScript(std::function<void(TForm&)> script);
    // What Run does after showing the main form; without a script it returns
    // at once, as if the user had ended the program.
    void SetRunScript(std::function<void()> script) { runScript_ = std::move(script); }
    // Answers for message boxes and file dialogs, used in order; without one
    // a message box answers IDOK and a file dialog is cancelled.
    void QueueMessageBoxAnswer(int answer) { boxAnswers_.push_back(answer); }
    void QueueFileDialogAnswer(std::optional<std::string> answer) { fileAnswers_.push_back(std::move(answer)); }
    const std::vector<MessageBoxCall>& MessageBoxes() const { return boxes_; }
    const std::vector<TOpenDialogOptions>& FileDialogs() const { return fileDialogs_; }
    TCursor Cursor() const { return cursor_; }

    // What the backend was told of windowed controls, in order:
    // "changed NAME" and "destroyed NAME".
    const std::vector<std::string>& ControlEvents() const { return controlEvents_; }
    void ClearControlEvents() { controlEvents_.clear(); }
    int FormChanges(const TForm& form) const;

    // Monitors, the primary one first; the screen spans them all from (0, 0).
    // At first one monitor of the constructor's size. A change reaches
    // Application->ScreenChanged() as the server's notice
    // would.
    void SetMonitors(std::vector<TRect> monitors);
    // The application's title window: empty until the title is first set.
    const std::vector<std::string>& ApplicationTitles() const { return applicationTitles_; }
    // Top-level windows of other programs, for FindWindowByTitle.
    void AddForeignWindow(const std::string& title) { foreignTitles_.push_back(title); }
    const std::vector<std::string>& TitleSearches() const { return titleSearches_; }
    // Answers for GrabInput, used in order; without one a grab is granted.
    // A refused answer takes nothing. GrabInputWithin uses one answer per
    // attempt, one attempt per second of patience and one more; its waits
    // take no time on the manual clock.
    void QueueGrabAnswer(TGrabResult answer) { grabAnswers_.push_back(answer); }
    const std::vector<TGrabResult>& GrabCalls() const { return grabCalls_; }
    int ReleaseCalls() const { return releaseCalls_; }
    bool InputGrabbed() const { return grabbed_; }
    // How often the held grabs were taken again after a modal loop or a
    // dialog, as the real backend does.
    int Reasserts() const { return reasserts_; }
    // What GrabBreakingKeys answers; nothing at first.
    void SetGrabBreakingKeys(std::vector<std::string> keys) { grabBreakingKeys_ = std::move(keys); }

    void StartTimer(TTimer& timer) override;
    void StopTimer(TTimer& timer) override;
    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void FormChanged(TForm& form) override { ++formChanges_[&form]; }
    void ControlChanged(TControl& control) override;
    void ControlDestroyed(TControl& control) override;
    void Run(TApplication& application) override;
    void RunModal(TForm& form) override;
    void ProcessMessages() override { Flush(); }
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    std::optional<std::string> OpenFileDialog(const TOpenDialogOptions& options) override;
    TRect PrimaryMonitor() const override { return monitors_.front(); }
    TPoint ScreenSize() const override;
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    void SetApplicationTitle(const std::string& title) override { applicationTitles_.push_back(title); }
    bool FindWindowByTitle(const std::string& title) override;
    TGrabResult GrabInput() override;
    TGrabResult GrabInputWithin(std::chrono::milliseconds patience) override;
    void ReleaseInput() override;
    std::vector<std::string> GrabBreakingKeys() override { return grabBreakingKeys_; }

private:
    struct Schedule {
        TTimer* Timer;
        std::int64_t Due;
        std::uint64_t Order;
    };

    // Runs one event's work as a real loop would, then repaints.
    void Deliver(const std::function<void()>& work);
    bool Reachable(const TForm& form) const;
    void AfterModal();

    std::vector<TRect> monitors_;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Schedule> timers_;
    std::vector<TForm*> shown_;
    std::map<const TForm*, std::vector<TRect>> presented_;
    std::map<const TForm*, int> formChanges_;
    std::vector<TRect> scratch_;
    std::deque<std::function<void(TForm&)>> modalScripts_;
    std::function<void()> runScript_;
    std::deque<int> boxAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<MessageBoxCall> boxes_;
    std::vector<TOpenDialogOptions> fileDialogs_;
    TCursor cursor_ = TCursor::crDefault;
    std::vector<std::string> controlEvents_;
    std::vector<std::string> applicationTitles_;
    std::vector<std::string> foreignTitles_;
    std::vector<std::string> titleSearches_;
    std::deque<TGrabResult> grabAnswers_;
    std::vector<TGrabResult> grabCalls_;
    int releaseCalls_ = 0;
    bool grabbed_ = false;
    int reasserts_ = 0;
    std::vector<std::string> grabBreakingKeys_;
};
