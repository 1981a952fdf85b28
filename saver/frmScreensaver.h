#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Form.h"
#include "platform/ui/Message.h"
#include "platform/ui/UiTypes.h"

class TSprite;
class TSpriteBox;
class TTimer;

// The saver window: borderless, on top, covering the screen. The logo (or
// the user's own picture) glides over black and bounces off the edges; a key,
// a button or a real mouse movement ends the saver, after the password
// prompt when a password is in force. It never closes otherwise.
class TfrmScreensaver : public TForm {
public:
    KV_CLASS_NAME(TfrmScreensaver)

    // Reads the stored form; the application's CreateForm then runs FormCreate.
    explicit TfrmScreensaver(TComponent* owner);
    // The master password is overwritten, not just freed.
    ~TfrmScreensaver() override;

    const THandlerTable& Handlers() const override;

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
    void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void timerScreensaverTimer(TObject* sender);
    void WMEraseBkgnd(TMessage& message);
    void WMSysCommand(TMessage& message);

    // The user's own picture, when chosen and of at most 8 bits per pixel,
    // replaces the logo and lends its palette to the background.
    void LoadUserImage();
    void ClearBackground();
    // Ends the program, once the password prompt (if a password is in
    // force) has accepted.
    void EndSaver();
    // The screen's size or monitors changed: the sprite box and its
    // background follow the window over the new screen, black, and the
    // sprite stays inside.
    void ScreenChanged(TObject* sender);

    TSpriteBox* sbBackground = nullptr;
    TTimer* timerScreensaver = nullptr;
    TSprite* spriteKolvane = nullptr;

    // The stored form of the saver password; empty ends without asking.
    std::string Password;
    std::string MasterPassword;
    bool MousePosKnown = false;
    int MouseX = 0;
    int MouseY = 0;
    // Pixels per tick along each axis: never 0, magnitude 1 to 5.
    int StepX = 0;
    int StepY = 0;
    // The input could not be grabbed: the program shows nothing and ends
    // with a non-zero status.
    bool InputRefused = false;
};

extern TfrmScreensaver* frmScreensaver;
