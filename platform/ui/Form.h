#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Message.h"
#include "platform/ui/WinControl.h"

class TButton;
class TCanvas;

enum class TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TPosition : std::uint8_t { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter };
// Bits of BorderIcons.
using TBorderIcons = std::uint8_t;
constexpr TBorderIcons biSystemMenu = 1;
constexpr TBorderIcons biMinimize = 2;
constexpr TBorderIcons biMaximize = 4;
constexpr TBorderIcons biHelp = 8;

// A top-level window. Its client area is a 32-bit surface with a canvas;
// a repaint erases it (the WM_ERASEBKGND message, filled with Color unless a
// handler answers it), lets the graphic controls paint, then OnPaint. The
// backend shows what changed: everything repainted, plus what drawing code
// outside a repaint reports with MarkChanged. Width and Height are those of
// the client area; the window frame is the backend's business.
class TForm : public TWinControl {
public:
    KV_CLASS_NAME(TForm)
    KV_PUBLISHED

    explicit TForm(TComponent* owner);
    ~TForm() override;

    TForm* ParentForm() const override { return const_cast<TForm*>(this); }
    void SetBounds(int left, int top, int width, int height) override;
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int v) { SetWidth(v); }
    void SetClientHeight(int v) { SetHeight(v); }

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle v);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons v);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle v);
    TPosition Position() const { return position_; }
    // poScreenCenter centres the form on the primary monitor when it is
    // shown, poDesktopCenter on the whole screen.
    void SetPosition(TPosition v);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }

    // The canvas over the client area, and the surface it draws on.
    TCanvas& Canvas() { return surface_.Canvas(); }
    const TBitmap& Surface() const { return surface_; }

    void InvalidateRect(const TRect& rect);
    void Invalidate() override { InvalidateRect(ClientRect()); }
    // Repaints the invalid area now, if there is one.
    void Update();
    // Tells the backend that drawing outside a repaint changed Rect of the
    // surface (a sprite box copying to the form's canvas does).
    void MarkChanged(const TRect& rect);
    // Hands the changed rectangles since the last call to the backend to
    // present, in Into (emptied first). The two vectors swap buffers, so a
    // backend that keeps its vector allocates nothing once both have grown.
    void TakeChangedRects(std::vector<TRect>& into);

    // Window messages by number: a registered handler answers; otherwise
    // DefaultHandler does.
    void RegisterMessageHandler(std::uint32_t msg, std::function<void(TMessage&)> handler);
    std::intptr_t Perform(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam);
    virtual void DefaultHandler(TMessage& message);

    void Show();
    void Hide();
    void SetVisible(bool visible) override;
    // Shows the form and runs the backend's modal loop until ModalDone;
    // returns ModalResult. Meanwhile no other form takes input.
    // EInvalidOperation for a form that is already visible.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    bool Modal() const { return modal_; }
    // For the modal loop, after each event: once ModalResult is set, asks
    // OnCloseQuery and OnClose; a refusal clears ModalResult and the loop
    // goes on. True when the loop may end.
    bool ModalDone();
    // A modal form gets mrCancel (its loop then asks as above). Otherwise
    // asks OnCloseQuery, then OnClose: the main form ends the application,
    // any other form hides.
    void Close();
    bool CloseQuery();

    // The control with the focus, or nullptr. When the form is shown without
    // one, the first control in tab order that can take it gets it.
    TWinControl* ActiveControl() const { return activeControl_; }
    // EInvalidOperation for a control of another form or one that cannot take
    // the focus; nullptr takes it away.
    void SetActiveControl(TWinControl* control);
    // Moves the focus to the next (or previous) control in tab order that can
    // take it, round the end; false when there is none.
    bool SelectNext(bool forward = true);
    // The first button, in tab order, that is Default (or Cancel) and usable.
    TButton* DefaultButton() const;
    TButton* CancelButton() const;

    // Whether input reaches this form: not while another form is modal.
    bool AcceptsInput() const;
    // Input from the backend, in client coordinates. A key goes first to
    // OnKeyDown when KeyPreview is on, then to the focused control (or, with
    // none, to OnKeyDown), then, unless consumed by setting it to 0, to the
    // dialog keys: Tab and Shift+Tab move the focus, Enter clicks the default
    // button, Esc the cancel button, Alt and a letter the control whose
    // caption has that accelerator. Characters go the same way to OnKeyPress
    // and the focused control. The mouse goes to the topmost control under
    // it, and a press focuses it when it can take the focus.
    void DispatchKeyDown(std::uint16_t key, TShiftState shift);
    void DispatchKeyPress(char key);
    void DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void DispatchMouseMove(TShiftState shift, int x, int y);
    void DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // Runs OnCreate; called once the form's stored data has been read.
    virtual void DoCreate();
    // Runs OnDestroy, once, while the form is still whole: its owner calls
    // this before freeing it (so does code that deletes a form it created
    // without an owner).
    void BeforeDestruction() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnPaint;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

protected:
    void Changed() override;
    void TextChanged() override { Changed(); }

private:
    friend class TControl;
    void PaintRect(const TRect& rect);
    void PaintControls(TWinControl& container, const TRect& rect);
    void PlaceOnScreen();
    void SelectFirst();
    bool DialogKey(std::uint16_t key, TShiftState shift);
    // Drops the focus when Control (or its container) leaves the form.
    void ControlRemoving(TControl* control);
    // Moves the focus on when the focused control can no longer take it.
    void CheckFocus();

    TBitmap surface_;
    TWinControl* activeControl_ = nullptr;
    bool destroyed_ = false; // OnDestroy has run
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TPosition position_ = TPosition::poDesigned;
    bool keyPreview_ = false;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool shown_ = false; // what the backend was last told
    TRect invalid_{};
    std::vector<TRect> changed_;
    std::vector<std::pair<std::uint32_t, std::function<void(TMessage&)>>> messageHandlers_;
};
