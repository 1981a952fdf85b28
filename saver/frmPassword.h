#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/UiTypes.h"

class TButton;
class TEdit;
class TLabel;
class TTimer;

// The prompt that asks for the saver password before the saver may end. It
// accepts the saver password or the master password, and gives up by itself
// 21 seconds after it opened or after the last key press.
class TfrmPassword : public TForm {
public:
    KV_CLASS_NAME(TfrmPassword)

    // Ticks of timerHide from the last key press to the one that cancels.
    static constexpr int CountdownStart = 20;

    explicit TfrmPassword(TComponent* owner);
    // Its copy of the master password goes with it.
    ~TfrmPassword() override;

    const THandlerTable& Handlers() const override;

    void FormCreate(TObject* sender);
    void FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void timerHideTimer(TObject* sender);
    // Checks what was typed; the edit keeps no trace of it afterwards.
    void butOKClick(TObject* sender);
    void butCancelClick(TObject* sender);

    // Checks Typed against the saver password, then the master password,
    // and sets the modal result (1 accepted, 2 refused); Typed is wiped.
    void CheckTypedPassword(std::string& typed);

    // Ticks left before the prompt cancels itself; kept in timerHide's tag.
    int Countdown() const;
    void SetCountdown(int ticks);

    TLabel* Label1 = nullptr;
    TEdit* txtPassword = nullptr;
    TButton* butOK = nullptr;
    TButton* butCancel = nullptr;
    TTimer* timerHide = nullptr;

    // The stored form of the saver password, and the master password (empty
    // when there is none).
    std::string Password;
    std::string MasterPassword;
};

// Runs the prompt modally with the two passwords; 1 when the typed text was
// accepted, 2 when it was refused, cancelled or timed out. The cursor shows
// while it runs.
int AskPassword(TfrmPassword& prompt, const std::string& password, const std::string& masterPassword);

extern TfrmPassword* frmPassword;
