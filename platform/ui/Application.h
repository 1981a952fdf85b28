#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/ui/UiTypes.h"

class Backend;
class TForm;
class TScreen;

// The program's application object: it owns the forms, knows the main form
// (the first one created) and runs the backend's message loop. One exists
// at a time, reachable as Application; creating it also creates Screen.
class TApplication : public TComponent {
public:
    KV_CLASS_NAME(TApplication)

    explicit TApplication(Backend& backend);
    ~TApplication() override;

    Backend& GetBackend() const { return *backend_; }

    // The title of the application's own hidden top-level window, by which
    // another copy of the program finds it.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    TForm* MainForm() const { return mainForm_; }

    // Creates a form of class F owned by the application, stores it in
    // Reference, and runs its DoCreate; the first form becomes the main form.
    template <class F>
    void CreateForm(F*& reference)
    {
        F* form = new F(this);
        reference = form;
        if (!mainForm_)
            mainForm_ = form;
        form->DoCreate();
    }

    // Shows the main form and runs the message loop until Terminate; returns
    // at once without a main form.
    void Run();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    void ProcessMessages();

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
    // For backends: the screen's size or monitors changed (see TScreen::Changed).
    void ScreenChanged();
    // The default error report: a message box with the error's message, the
    // application's title as caption and the error icon.
    void ShowException(const std::exception& error);
    // An error escaped an event handler: OnException when assigned, else
    // ShowException. The loop goes on.
    void HandleException(const std::exception& error);
    // Runs one event's work for a backend's loop; an error escaping it goes
    // to HandleException, so the loop survives it.
    template <class F>
    void HandleEvent(F&& work)
    {
        try {
            work();
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }

    // The innermost form shown modally, or nullptr; only it takes input.
    TForm* ModalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }
    // For TForm::ShowModal.
    void PushModal(TForm* form) { modalForms_.push_back(form); }
    void PopModal(TForm* form);

    TExceptionEvent OnException;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    Backend* backend_;
    TScreen* screen_;
    std::string title_;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> modalForms_;
    bool terminated_ = false;
};

extern TApplication* Application;
