#include "saver/frmAbout.h"

#include <exception>
#include <filesystem>
#include <string>

#include "platform/classes/HandlerTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/RadioButton.h"
#include "saver/StoredComponent.h"
#include "saver/StoredForm.h"
#include "saver/frmChangePassword.h"
#include "saver/saverutil.h"
#include "sprites/Spriteob.h"

TfrmAbout* frmAbout = nullptr;

namespace {
// Whether Path names a file; an empty name, a folder or a device does not.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Whether the file is a bitmap of at most 8 bits per pixel; any failure says
// no. Only a regular file is opened, so a pipe cannot block the dialog.
bool AcceptablePicture(const std::string& path)
{
    if (!FileExists(path))
        return false;
    try {
        return IsBitmap8Bits(path);
    } catch (const std::exception&) {
        return false;
    }
}
} // namespace

TfrmAbout::TfrmAbout(TComponent* owner) : TForm(owner)
{
    ReadStoredForm(*this, "Kolvabou.dfm");
    spriteLogo = StoredComponent<TSprite>(*this, "spriteLogo");
    radioDefault = StoredComponent<TRadioButton>(*this, "radioDefault");
    radioEigen = StoredComponent<TRadioButton>(*this, "radioEigen");
    txtEigen = StoredComponent<TEdit>(*this, "txtEigen");
    butSelect = StoredComponent<TButton>(*this, "butSelect");
    butOK = StoredComponent<TButton>(*this, "butOK");
    butCancel = StoredComponent<TButton>(*this, "butCancel");
    butPassword = StoredComponent<TButton>(*this, "butPassword");
    OpenDialog1 = StoredComponent<TOpenDialog>(*this, "OpenDialog1");
}

const THandlerTable& TfrmAbout::Handlers() const
{
    static const THandlerTable table = THandlerTable()
                                           .Add("FormCreate", &TfrmAbout::FormCreate)
                                           .Add("FormPaint", &TfrmAbout::FormPaint)
                                           .Add("radioEigenClick", &TfrmAbout::radioEigenClick)
                                           .Add("butSelectClick", &TfrmAbout::butSelectClick)
                                           .Add("butOKClick", &TfrmAbout::butOKClick)
                                           .Add("butCancelClick", &TfrmAbout::butCancelClick)
                                           .Add("butPasswordClick", &TfrmAbout::butPasswordClick);
    return table;
}

void TfrmAbout::FormCreate(TObject*)
{
    const bool useUserImage = ReadSettingBool("UseUserImage", false);
    const std::string path = ReadSettingText("UserImage", "");
    // Checking a button runs radioEigenClick, which opens or closes the path.
    if (useUserImage)
        radioEigen->SetChecked(true);
    else
        radioDefault->SetChecked(true);
    txtEigen->SetText(path);
    UpdateOKButton();
}

void TfrmAbout::FormPaint(TObject*)
{
    spriteLogo->MoveTo(8, 8);
    spriteLogo->Show("");
}

void TfrmAbout::radioEigenClick(TObject*)
{
    txtEigen->SetEnabled(radioEigen->Checked());
    butSelect->SetEnabled(radioEigen->Checked());
    UpdateOKButton();
}

void TfrmAbout::UpdateOKButton()
{
    // Only existence counts here; the colour depth is checked on selection.
    butOK->SetEnabled(radioDefault->Checked() || FileExists(txtEigen->Text()));
}

void TfrmAbout::butSelectClick(TObject*)
{
    OpenDialog1->SetFileName(FileExists(txtEigen->Text()) ? txtEigen->Text() : std::string());
    if (!OpenDialog1->Execute())
        return;
    txtEigen->SetText(OpenDialog1->FileName());
    // A rejected picture keeps its name in the edit and leaves OK as it was.
    if (AcceptablePicture(txtEigen->Text()))
        UpdateOKButton();
    else
        ShowBadFormat();
}

void TfrmAbout::ShowBadFormat()
{
    Application->MessageBox("De geselecteerde bitmap heeft een onjuist formaat. Alleen bitmaps van 256 kleuren of "
                            "minder zijn toegestaan.",
                            "Fout", MB_OK | MB_ICONWARNING);
}

void TfrmAbout::butOKClick(TObject*)
{
    // A failed write raises "Unable to write to ..." for the application's
    // error report, and the dialog stays open.
    WriteSettingBool("UseUserImage", radioEigen->Checked());
    WriteSettingText("UserImage", txtEigen->Text());
    Close();
}

void TfrmAbout::butCancelClick(TObject*)
{
    Close();
}

void TfrmAbout::butPasswordClick(TObject*)
{
    if (frmChangePassword)
        frmChangePassword->ExecuteModal();
}
