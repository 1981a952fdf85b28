#pragma once

#include <exception>
#include <string>

#include "platform/classes/Component.h"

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

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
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
    // The default error report: a message box with the error's message.
    void ShowException(const std::exception& error);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    Backend* backend_;
    TScreen* screen_;
    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;
