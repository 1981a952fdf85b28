#pragma once

#include <cstdint>
#include <vector>

class Fl_Widget;
class Fl_Window;
class TControl;
class TForm;
class TWinControl;

// The FLTK widgets that show one form's windowed controls: a label becomes a
// box, an edit an input (holding only PasswordChar characters where the edit
// has one), a button a button (a return button when it is the Default one), a radio
// button a round button, a group box a framed box with its caption.
//
// They only show. Keys and the mouse go through the form's dispatch, where
// the model types, clicks, checks, moves the focus and knows the default and
// cancel buttons; each change it makes comes back here through Sync. So a
// password edit's widget holds only as many mask characters as the text is
// long, never the text itself, and has nothing to offer to a selection.
class NativeControls {
public:
    explicit NativeControls(Fl_Window& window);
    ~NativeControls();
    NativeControls(const NativeControls&) = delete;
    NativeControls& operator=(const NativeControls&) = delete;

    // Every windowed control of the form, when its window is first shown.
    void SyncAll(TForm& form);
    // One control and, for a container, the ones inside it.
    void Sync(TControl& control);
    void Remove(const TControl& control);
    // The toolkit's focus on the widget of the form's active control.
    void SyncFocus(const TForm& form);

private:
    enum class Kind : std::uint8_t { Label, Edit, SecretEdit, Button, DefaultButton, RadioButton, GroupBox };
    struct Entry {
        const TControl* Control;
        Fl_Widget* Widget;
        Kind WidgetKind;
    };

    static bool KindOf(const TControl& control, Kind& kind);
    static Fl_Widget* Create(Kind kind);
    void SyncOne(TControl& control);
    void Apply(TControl& control, Kind kind, Fl_Widget& widget);
    Entry* Find(const TControl& control);
    void Destroy(Entry& entry);
    // Repaints the form's surface and every widget over an area.
    void Refresh(int x, int y, int w, int h);

    Fl_Window& window_;
    std::vector<Entry> entries_;
};
