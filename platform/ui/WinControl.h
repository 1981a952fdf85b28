#pragma once

#include <vector>

#include "platform/ui/Control.h"

// A control that contains others and lays out the aligned ones. Every
// windowed control but a form (edits, buttons, radio buttons, group boxes,
// labels) is mirrored by the backend into a real widget: it paints nothing
// into its form's surface, and each change the user sees reaches
// Backend::ControlChanged, its end Backend::ControlDestroyed.
//
// Windowed controls take part in their form's focus and tab order: among
// siblings by TabOrder (ties by the order they were inserted), a container's
// children right after the container.
class TWinControl : public TControl {
public:
    KV_CLASS_NAME(TWinControl)
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    // EListError outside 0 .. ControlCount - 1. Later controls lie on top.
    TControl* Controls(int index) const;
    // The topmost visible, enabled control at (X, Y) of the client area,
    // searched through nested containers, with the point in its coordinates;
    // this control when none.
    TControl* ControlAtPos(int x, int y, int& localX, int& localY);

    void SetBounds(int left, int top, int width, int height) override;
    // Places the aligned controls: top ones from the top down, then bottom,
    // left and right ones, and client ones over what remains.
    void Realign();

    // A new control goes last among its siblings.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int v);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    // Usable, a tab stop, on a form: the focus can go here.
    bool CanFocus() const;
    bool Focused() const;
    // Makes this the form's active control; EInvalidOperation when it
    // cannot take the focus.
    void SetFocus();
    // The windowed controls inside this one in tab order, nested ones after
    // their container, appended to List.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;

    // A key for this control while it has the focus, after the form's key
    // preview. The defaults fire OnKeyDown and OnKeyPress; a handler that
    // sets the key to 0 consumes it.
    virtual void KeyDown(std::uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    // Tells the backend (see above); a form mirrors itself its own way.
    void Changed() override;
    void FontChanged() override;
    // Alt and the caption's accelerator letter were pressed: act as a click
    // or take the focus, and say whether it did. The default does nothing.
    virtual bool Accelerate() { return false; }

private:
    friend class TControl;
    friend class TForm;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> controls_;
    bool aligning_ = false;
    bool tabStop_ = true;
    bool announced_ = false; // the backend has been told of this control
    int tabOrder_ = 0;
};
