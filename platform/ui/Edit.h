#pragma once

#include <string>

#include "platform/ui/WinControl.h"

// A one-line text box. Its text is the model's: a backend's widget hands
// each edit to SetText, and typing through the form's key dispatch appends
// characters (Backspace removes the last one). OnChange fires on every change
// of Text, typed or set by code. PasswordChar, when not 0, is what the
// widget shows in place of each character; Text keeps what was typed, and
// every replaced text of such an edit is overwritten in memory.
class TEdit : public TWinControl {
public:
    KV_CLASS_NAME(TEdit)
    KV_PUBLISHED

    explicit TEdit(TComponent* owner);

    const std::string& Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    // The most characters typing may enter; 0 for no limit. Code may set a
    // longer text.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);

    // Overwrites the text's bytes and empties it, for a password once it
    // has been checked.
    void WipeText() { WipeCaption(); }

    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;

    TNotifyEvent OnChange;

protected:
    void TextChanged() override;
    // A password edit's typing leaves no copies of what was typed.
    bool SecretText() const override { return passwordChar_ != 0; }

private:
    // For the form file, which stores the character as a one-letter string.
    std::string PasswordCharText() const { return passwordChar_ ? std::string(1, passwordChar_) : std::string(); }
    void SetPasswordCharText(const std::string& s) { SetPasswordChar(s.empty() ? '\0' : s[0]); }

    char passwordChar_ = 0;
    bool readOnly_ = false;
    int maxLength_ = 0;
};
