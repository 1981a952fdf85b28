/*
 * Implements the password prompt shown over the saver. AskPassword fills in the stored and master
 * forms, starts the countdown and shows the prompt modally with the cursor visible. Each key
 * restarts the countdown, and its running out cancels. OK checks a copy of the typed text, wiping
 * both the edit and the copy, and gives mrOk only on a match.
 */
#include "saver/frmPassword.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/HandlerTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "saver/StoredForm.h"
#include "saver/saverutil.h"

TfrmPassword* frmPassword = nullptr;

namespace {
// Like StoredComponent, but the error names the password prompt instead of the form.
template <class T>
T* Component(TComponent& form, const char* name)
{
    auto* c = dynamic_cast<T*>(form.FindComponent(name));
    if (!c)
        throw EReadError(std::string("The stored password prompt lacks ") + name);
    return c;
}
} // namespace

TfrmPassword::TfrmPassword(TComponent* owner) : TForm(owner)
{
    ReadStoredForm(*this, "Kolvgetp.dfm");
    Label1 = Component<TLabel>(*this, "Label1");
    txtPassword = Component<TEdit>(*this, "txtPassword");
    butOK = Component<TButton>(*this, "butOK");
    butCancel = Component<TButton>(*this, "butCancel");
    timerHide = Component<TTimer>(*this, "timerHide");
}

TfrmPassword::~TfrmPassword()
{
    WipeText(MasterPassword);
}

const THandlerTable& TfrmPassword::Handlers() const
{
    static const THandlerTable table = THandlerTable()
                                           .Add("FormCreate", &TfrmPassword::FormCreate)
                                           .Add("FormKeyDown", &TfrmPassword::FormKeyDown)
                                           .Add("FormCloseQuery", &TfrmPassword::FormCloseQuery)
                                           .Add("timerHideTimer", &TfrmPassword::timerHideTimer)
                                           .Add("butOKClick", &TfrmPassword::butOKClick)
                                           .Add("butCancelClick", &TfrmPassword::butCancelClick);
    return table;
}

void TfrmPassword::FormCreate(TObject*)
{
    // Above the saver window, which stays on top too.
    SetFormStyle(TFormStyle::fsStayOnTop);
}

// The countdown is kept in the timer's Tag rather than in a field of its own.
int TfrmPassword::Countdown() const
{
    return timerHide->Tag();
}

void TfrmPassword::SetCountdown(int ticks)
{
    timerHide->SetTag(ticks);
}

void TfrmPassword::FormKeyDown(TObject*, std::uint16_t&, TShiftState)
{
    SetCountdown(CountdownStart);
}

void TfrmPassword::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = true;
}

void TfrmPassword::timerHideTimer(TObject*)
{
    // A start of 3 counts 2, 1, 0 on three events and cancels on the fourth, so a start of N gives
    // N+1 quiet events.
    if (Countdown() != 0)
        SetCountdown(Countdown() - 1);
    else
        SetModalResult(mrCancel);
}

void TfrmPassword::butOKClick(TObject*)
{
    // Copied out before the edit is wiped, so only this local copy holds the text during the
    // check.
    std::string typed = txtPassword->Text();
    txtPassword->WipeText();
    CheckTypedPassword(typed);
}

void TfrmPassword::butCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TfrmPassword::CheckTypedPassword(std::string& typed)
{
    // An empty entry never matches: PasswordMatches takes two empty texts as
    // equal, and the prompt only runs while a password is set.
    const bool accepted =
        !typed.empty() && (PasswordMatches(Password, typed) || MasterPasswordMatches(MasterPassword, typed));
    WipeText(typed);
    // A wrong entry closes the prompt just as Cancel and a timeout do.
    SetModalResult(accepted ? mrOk : mrCancel);
}

int AskPassword(TfrmPassword& prompt, const std::string& password, const std::string& masterPassword)
{
    prompt.Password = password;
    prompt.MasterPassword = masterPassword;
    // The cursor shows only while the prompt is up.
    Screen->SetCursor(TCursor::crDefault);
    prompt.SetCountdown(TfrmPassword::CountdownStart);
    prompt.timerHide->SetEnabled(true);
    const TModalResult result = prompt.ShowModal();
    Screen->SetCursor(TCursor::crNone);
    return result;
}
