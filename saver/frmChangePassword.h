#pragma once

#include <string>

#include "platform/ui/Form.h"

class TButton;
class TEdit;

// The dialog that sets, changes or removes the saver password. The new
// edits open only while the old one holds the current password exactly; OK
// stores the digest of the new text under "PWD". As the main window its
// buttons end the program; opened from the settings dialog it runs modally,
// as often as wanted, each time checking against the last saved password.
class TfrmChangePassword : public TForm {
public:
    KV_CLASS_NAME(TfrmChangePassword)

    // Reads the stored form; the application's CreateForm then runs FormCreate.
    explicit TfrmChangePassword(TComponent* owner);

    const THandlerTable& Handlers() const override;

    void FormCreate(TObject* sender);
    void txtOldChange(TObject* sender);
    void txtNewChange(TObject* sender);
    void butOKClick(TObject* sender);
    void butCancelClick(TObject* sender);

    // Clears the three edits and runs the dialog modally; 1 after OK, 2
    // after Cancel. What was typed is wiped from memory afterwards.
    int ExecuteModal();

    // Enables or disables Edit, white when usable and silver when not.
    void SetEditState(TEdit& edit, bool enabled);
    // OK is usable while the new edits are open and agree.
    void UpdateOKButton();

    TEdit* txtOld = nullptr;
    TEdit* txtNew1 = nullptr;
    TEdit* txtNew2 = nullptr;
    TButton* butOK = nullptr;
    TButton* butCancel = nullptr;

    // The stored form of the current password; empty when there is none.
    std::string Password;
    // Opened from the settings dialog rather than as the main window.
    bool ShownModal = false;

private:
    // The edits and OK as a fresh opening with Password in force shows them.
    void ApplyPasswordState();
};

extern TfrmChangePassword* frmChangePassword;
