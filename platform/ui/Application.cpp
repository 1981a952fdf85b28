/*
 * Sets the global Application and Screen pointers on construction and clears them on destruction.
 * Title changes, message loops and message boxes are forwarded to the backend. The object also
 * tracks the main form and a stack of modal forms. Errors escaping event handlers go through
 * HandleException, either to OnException or to a default message box.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTypes.h"

TApplication* Application = nullptr;

TApplication::TApplication(Backend& backend) : TComponent(nullptr), backend_(&backend)
{
    Application = this;
    screen_ = new TScreen(this, backend);
    Screen = screen_;
}

TApplication::~TApplication()
{
    // Forms go while Application is still there for their timers to stop.
    DestroyComponents();
    Screen = nullptr;
    Application = nullptr;
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    backend_->SetApplicationTitle(title);
}

void TApplication::Run()
{
    // Does nothing when CreateForm was never called, or when the main form was destroyed and
    // Notification cleared it.
    if (!mainForm_)
        return;
    mainForm_->Show();
    backend_->Run(*this);
}

void TApplication::ProcessMessages()
{
    backend_->ProcessMessages();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    return backend_->MessageBox(text, caption, flags);
}

void TApplication::ShowException(const std::exception& error)
{
    backend_->MessageBox(error.what(), title_, MB_OK | MB_ICONERROR);
}

void TApplication::HandleException(const std::exception& error)
{
    if (OnException)
        OnException(this, error);
    else
        ShowException(error);
}

void TApplication::PopModal(TForm* form)
{
    // Removes every occurrence of the form. Popping a form that is not on the stack does nothing,
    // and nested forms need not be popped in order.
    std::erase(modalForms_, form);
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Forgets a destroyed main form so MainForm does not return a dangling pointer. A later
    // CreateForm then makes its form the main one.
    if (operation == TOperation::opRemove && component == mainForm_)
        mainForm_ = nullptr;
}

void TApplication::ScreenChanged()
{
    screen_->Changed();
}
