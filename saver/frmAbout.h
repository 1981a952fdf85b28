#pragma once

#include "platform/ui/Form.h"

class TButton;
class TEdit;
class TOpenDialog;
class TRadioButton;
class TSprite;

// The settings dialog: the logo, the brand and who made it, the choice
// between the built-in logo and an own bitmap of at most 256 colours, and
// the way to the change-password dialog. OK saves the choice and Cancel
// leaves the settings file alone; either ends the program.
class TfrmAbout : public TForm {
public:
    KV_CLASS_NAME(TfrmAbout)

    // Reads the stored form; the application's CreateForm then runs FormCreate.
    explicit TfrmAbout(TComponent* owner);

    const THandlerTable& Handlers() const override;

    void FormCreate(TObject* sender);
    void FormPaint(TObject* sender);
    void radioEigenClick(TObject* sender);
    void butSelectClick(TObject* sender);
    void butOKClick(TObject* sender);
    void butCancelClick(TObject* sender);
    void butPasswordClick(TObject* sender);

    // OK is usable with the built-in logo, or with an own picture that exists.
    void UpdateOKButton();
    // Tells the user that the chosen file is no bitmap of at most 256 colours.
    void ShowBadFormat();

    TSprite* spriteLogo = nullptr;
    TRadioButton* radioDefault = nullptr;
    TRadioButton* radioEigen = nullptr;
    TEdit* txtEigen = nullptr;
    TButton* butSelect = nullptr;
    TButton* butOK = nullptr;
    TButton* butCancel = nullptr;
    TButton* butPassword = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
};

extern TfrmAbout* frmAbout;
