#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Backend.h"

// A backend without a window system, for tests. Forms paint into their
// surfaces, which tests read; time stands still until Advance moves the
// manual clock; input, modal loops and dialogs are driven by the test.
class HeadlessBackend : public Backend {
public:
    struct MessageBoxCall {
        std::string Text;
        std::string Caption;
        unsigned Flags;
    };

    explicit HeadlessBackend(TPoint screenSize = {1024, 768}) : screenSize_(screenSize) {}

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

    // Input, delivered and then flushed like a real event.
    void KeyDown(TForm& form, std::uint16_t key, TShiftState shift = 0);
    void MouseDown(TForm& form, int x, int y, TMouseButton button = TMouseButton::mbLeft, TShiftState shift = 0);
    void MouseMove(TForm& form, int x, int y, TShiftState shift = 0);

    // What a modal loop does: the script runs with the modal form and must
    // leave its ModalResult set (as a user's input would), else RunModal
    // raises std::logic_error rather than loop for ever. Scripts are used
    // once each, in order.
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

    void StartTimer(TTimer& timer) override;
    void StopTimer(TTimer& timer) override;
    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void FormChanged(TForm&) override {}
    void Run(TApplication& application) override;
    void RunModal(TForm& form) override;
    void ProcessMessages() override { Flush(); }
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    std::optional<std::string> OpenFileDialog(const TOpenDialogOptions& options) override;
    TRect PrimaryMonitor() const override { return Rect(0, 0, screenSize_.X, screenSize_.Y); }
    TPoint ScreenSize() const override { return screenSize_; }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    void ControlChanged(TControl&) override {}
    void ControlDestroyed(TControl&) override {}
    void SetApplicationTitle(const std::string& title) override { applicationTitle_ = title; }
    bool FindWindowByTitle(const std::string& title) override { return title == applicationTitle_; }
    TGrabResult GrabInput() override { return {TGrabStatus::Success, TGrabStatus::Success}; }
    void ReleaseInput() override {}

private:
    struct Schedule {
        TTimer* Timer;
        std::int64_t Due;
        std::uint64_t Order;
    };

    TPoint screenSize_;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Schedule> timers_;
    std::vector<TForm*> shown_;
    std::map<const TForm*, std::vector<TRect>> presented_;
    std::vector<TRect> scratch_;
    std::deque<std::function<void(TForm&)>> modalScripts_;
    std::function<void()> runScript_;
    std::deque<int> boxAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<MessageBoxCall> boxes_;
    std::vector<TOpenDialogOptions> fileDialogs_;
    TCursor cursor_ = TCursor::crDefault;
    std::string applicationTitle_;
};
