#include "saver/frmChangePassword.h"

#include "platform/classes/HandlerTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "saver/StoredComponent.h"
#include "saver/StoredForm.h"
#include "saver/saverutil.h"

TfrmChangePassword* frmChangePassword = nullptr;

TfrmChangePassword::TfrmChangePassword(TComponent* owner) : TForm(owner)
{
    ReadStoredForm(*this, "Kolvchgp.dfm");
    txtOld = StoredComponent<TEdit>(*this, "txtOld");
    txtNew1 = StoredComponent<TEdit>(*this, "txtNew1");
    txtNew2 = StoredComponent<TEdit>(*this, "txtNew2");
    butOK = StoredComponent<TButton>(*this, "butOK");
    butCancel = StoredComponent<TButton>(*this, "butCancel");
}

const THandlerTable& TfrmChangePassword::Handlers() const
{
    static const THandlerTable table = THandlerTable()
                                           .Add("FormCreate", &TfrmChangePassword::FormCreate)
                                           .Add("txtOldChange", &TfrmChangePassword::txtOldChange)
                                           .Add("txtNewChange", &TfrmChangePassword::txtNewChange)
                                           .Add("butOKClick", &TfrmChangePassword::butOKClick)
                                           .Add("butCancelClick", &TfrmChangePassword::butCancelClick);
    return table;
}

void TfrmChangePassword::SetEditState(TEdit& edit, bool enabled)
{
    edit.SetEnabled(enabled);
    edit.SetColor(enabled ? clWindow : clSilver);
}

void TfrmChangePassword::UpdateOKButton()
{
    butOK->SetEnabled(txtNew1->Enabled() && txtNew1->Text() == txtNew2->Text());
}

void TfrmChangePassword::ApplyPasswordState()
{
    SetEditState(*txtNew1, Password.empty());
    SetEditState(*txtNew2, Password.empty());
    butOK->SetEnabled(Password.empty());
}

void TfrmChangePassword::FormCreate(TObject*)
{
    ShownModal = false;
    // A settings file that cannot be read safely gives a password that no
    // text matches, so no new one can be set over it.
    Password = ReadPasswordSetting();
    ApplyPasswordState();
}

int TfrmChangePassword::ExecuteModal()
{
    ShownModal = true;
    txtOld->SetText("");
    txtNew1->SetText("");
    txtNew2->SetText("");
    ApplyPasswordState();
    // The focus of an earlier run may rest on an edit that is closed now.
    SetActiveControl(nullptr);
    const int result = ShowModal();
    // The hidden dialog keeps no typed password until its next opening.
    for (TEdit* edit : {txtNew1, txtNew2, txtOld})
        edit->WipeText();
    return result;
}

void TfrmChangePassword::txtOldChange(TObject*)
{
    // Disabling keeps the new edits' texts, so they come back as they were.
    const bool matches = PasswordMatches(Password, txtOld->Text());
    SetEditState(*txtNew1, matches);
    SetEditState(*txtNew2, matches);
    UpdateOKButton();
}

void TfrmChangePassword::txtNewChange(TObject*)
{
    UpdateOKButton();
}

void TfrmChangePassword::butOKClick(TObject*)
{
    Password = HashPassword(txtNew1->Text());
    // A failed write raises "Unable to write to ..." for the application's
    // error report: no confirmation, and the dialog stays open.
    WriteSettingText("PWD", Password);
    Application->MessageBox("Uw password is veranderd.", "Mededeling", MB_OK | MB_ICONINFORMATION);
    if (ShownModal)
        SetModalResult(mrOk);
    else
        Close();
}

void TfrmChangePassword::butCancelClick(TObject*)
{
    Application->MessageBox("Uw password is niet veranderd.", "Mededeling", MB_OK | MB_ICONWARNING);
    if (ShownModal)
        SetModalResult(mrCancel);
    else
        Close();
}
