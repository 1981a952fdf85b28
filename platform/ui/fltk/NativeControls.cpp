/*
 * Mirrors a form's model controls as FLTK widgets in its window. SyncAll walks the control tree,
 * and each control of a known kind has one entry pairing it with its widget. SyncOne creates that
 * widget on first sight, replaces it when the kind changes, and passes it to Apply. Apply copies
 * font, colour, enabled state, text and geometry, then damages the old and new areas. The widgets
 * only display: input stays with the form, and focus follows the form's ActiveControl.
 */
#include "platform/ui/fltk/NativeControls.h"

#include <algorithm>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/fltk/FltkFont.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

namespace {
// A widget that shows and never acts: input is the form's. It still takes
// the toolkit's focus, to draw it.
template <class W>
class Mirror : public W {
public:
    // A caption's '&' underlines its accelerator letter, as on buttons.
    Mirror() : W(0, 0, 1, 1) { this->set_flag(Fl_Widget::SHORTCUT_LABEL); }

    // Focus changes reach the base so it draws the focus, and 1 accepts the focus. Every mouse,
    // key, paste and drag-and-drop event gets 0, so the widget never acts on it. All other events,
    // drawing and showing among them, go to the base.
    int handle(int event) override
    {
        switch (event) {
        case FL_FOCUS:
        case FL_UNFOCUS:
            W::handle(event);
            return 1;
        case FL_PUSH:
        case FL_RELEASE:
        case FL_DRAG:
        case FL_MOVE:
        case FL_ENTER:
        case FL_LEAVE:
        case FL_MOUSEWHEEL:
        case FL_KEYBOARD:
        case FL_KEYUP:
        case FL_SHORTCUT:
        case FL_PASTE:
        case FL_DND_ENTER:
        case FL_DND_DRAG:
        case FL_DND_LEAVE:
        case FL_DND_RELEASE: return 0;
        default: return W::handle(event);
        }
    }
};

// A frame with the caption over its top line, filled with its colour.
class GroupBoxWidget : public Fl_Widget {
public:
    GroupBoxWidget() : Fl_Widget(0, 0, 1, 1) { set_flag(SHORTCUT_LABEL); }

    // The whole area is filled with the colour. The frame then starts half a label height down, so
    // the caption sits across its top line. With labelsize 14 the frame starts at y+7, and a strip
    // tw+4 wide and 16 high at x+6 hides the line behind the caption drawn at x+8.
    void draw() override
    {
        fl_font(labelfont(), labelsize());
        const int half = labelsize() / 2;
        fl_color(color());
        fl_rectf(x(), y(), w(), h());
        draw_box(FL_ENGRAVED_FRAME, x(), y() + half, w(), std::max(h() - half, 0), color());
        if (label() && *label()) {
            int tw = 0, th = 0;
            fl_measure(label(), tw, th);
            fl_color(color());
            fl_rectf(x() + 6, y(), tw + 4, labelsize() + 2);
            draw_label(x() + 8, y(), tw, labelsize() + 2, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
        }
    }
    // Never takes any event, focus included.
    int handle(int) override { return 0; }
};

// Every other alignment, left among them, draws left.
Fl_Align AlignmentOf(TAlignment a)
{
    switch (a) {
    case TAlignment::taRightJustify: return FL_ALIGN_RIGHT;
    case TAlignment::taCenter: return FL_ALIGN_CENTER;
    default: return FL_ALIGN_LEFT;
    }
}

// Narrows a 64-bit coordinate with a plain cast.
int Int(std::int64_t v)
{
    return static_cast<int>(v);
}
} // namespace

NativeControls::NativeControls(Fl_Window& window) : window_(window) {}

NativeControls::~NativeControls()
{
    // The window deletes its children.
}

// The casts are tried in this order and the first match decides. Controls of any other class get
// false and have no widget.
bool NativeControls::KindOf(const TControl& control, Kind& kind)
{
    if (const auto* edit = dynamic_cast<const TEdit*>(&control))
        kind = edit->PasswordChar() ? Kind::SecretEdit : Kind::Edit;
    else if (const auto* button = dynamic_cast<const TButton*>(&control))
        kind = button->Default() ? Kind::DefaultButton : Kind::Button;
    else if (dynamic_cast<const TRadioButton*>(&control))
        kind = Kind::RadioButton;
    else if (dynamic_cast<const TGroupBox*>(&control))
        kind = Kind::GroupBox;
    else if (dynamic_cast<const TLabel*>(&control))
        kind = Kind::Label;
    else
        return false;
    return true;
}

Fl_Widget* NativeControls::Create(Kind kind)
{
    switch (kind) {
    case Kind::Label: return new Mirror<Fl_Box>();
    case Kind::Edit: return new Mirror<Fl_Input>();
    // The toolkit's secret input draws bullets, whatever the PasswordChar;
    // a plain input that only ever holds the mask characters shows the
    // model's character and still never sees the secret.
    case Kind::SecretEdit: return new Mirror<Fl_Input>();
    case Kind::Button: return new Mirror<Fl_Button>();
    case Kind::DefaultButton: return new Mirror<Fl_Return_Button>();
    case Kind::RadioButton: return new Mirror<Fl_Round_Button>();
    case Kind::GroupBox: return new GroupBoxWidget();
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

// A linear search by address. The returned pointer points into entries_, so it is valid only until
// the vector grows or loses an element.
NativeControls::Entry* NativeControls::Find(const TControl& control)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Control == &control; });
    return it == entries_.end() ? nullptr : &*it;
}

void NativeControls::SyncAll(TForm& form)
{
    // Only the form's direct controls; Sync descends into containers.
    for (int i = 0; i < form.ControlCount(); ++i)
        Sync(*form.Controls(i));
    SyncFocus(form);
}

void NativeControls::Sync(TControl& control)
{
    SyncOne(control);
    // A nested form is not descended into, so its children get no widgets from this walk.
    if (auto* container = dynamic_cast<TWinControl*>(&control); container && !dynamic_cast<TForm*>(&control))
        for (int i = 0; i < container->ControlCount(); ++i)
            Sync(*container->Controls(i));
}

void NativeControls::SyncOne(TControl& control)
{
    Kind kind{};
    if (!KindOf(control, kind))
        return;
    Entry* entry = Find(control);
    if (entry && entry->WidgetKind != kind) {
        // An edit that gains or loses its password character, a button that
        // becomes or stops being the default: another widget class.
        Destroy(*entry);
        // The entry's index comes from its distance to the start of entries_.
        entries_.erase(entries_.begin() + (entry - entries_.data()));
        entry = nullptr;
    }
    if (!entry) {
        Fl_Widget* widget = Create(kind);
        window_.add(widget);
        entries_.push_back({&control, widget, kind});
        // push_back may move the elements, so the entry is taken again from the back.
        entry = &entries_.back();
    }
    Apply(control, kind, *entry->Widget);
}

void NativeControls::Apply(TControl& control, Kind kind, Fl_Widget& widget)
{
    // The old geometry is kept so that both the old and the new areas are repainted.
    const int oldX = widget.x(), oldY = widget.y(), oldW = widget.w(), oldH = widget.h();
    const TRect r = control.FormRect();
    const FltkFont font = FltkFontFor(control.Font());
    int w = Int(r.Width()), h = Int(r.Height());

    widget.labelfont(font.Face);
    widget.labelsize(font.Size);
    widget.labelcolor(font.Color);
    widget.color(FltkColor(control.Color()));
    // Hidden controls always stay active. Only a shown control that cannot be used is greyed.
    if (control.CanUse() || !control.Showing())
        widget.activate();
    else
        widget.deactivate();

    switch (kind) {
    case Kind::Edit:
    case Kind::SecretEdit: {
        auto& input = static_cast<Fl_Input&>(widget);
        const auto& edit = static_cast<const TEdit&>(control);
        input.textfont(font.Face);
        input.textsize(font.Size);
        input.textcolor(font.Color);
        input.readonly(edit.ReadOnly());
        // Text "abc" with PasswordChar '*' shows "***".
        const std::string shown =
            kind == Kind::SecretEdit ? std::string(edit.Text().size(), edit.PasswordChar()) : edit.Text();
        // The value is rewritten only when it differs, and then the cursor goes to the end, where
        // the model keeps it. A null value counts as empty.
        if (shown != (input.value() ? input.value() : "")) {
            input.value(shown.c_str());
            input.position(input.size());
        }
        break;
    }
    case Kind::Button:
    case Kind::DefaultButton: widget.copy_label(control.Caption().c_str()); break;
    case Kind::RadioButton:
        widget.copy_label(control.Caption().c_str());
        // The toolkit's dot is as dark as the box behind a dark form, so a
        // checked button would look like an unchecked one there.
        widget.selection_color(fl_rgb_color(0x20, 0x80, 0xF0));
        static_cast<Fl_Button&>(widget).value(static_cast<const TRadioButton&>(control).Checked());
        break;
    case Kind::GroupBox: widget.copy_label(control.Caption().c_str()); break;
    case Kind::Label: {
        const auto& label = static_cast<const TLabel&>(control);
        widget.copy_label(control.Caption().c_str());
        widget.box(label.Transparent() ? FL_NO_BOX : FL_FLAT_BOX);
        widget.align(AlignmentOf(label.Alignment()) | FL_ALIGN_INSIDE | FL_ALIGN_TOP |
                     (label.WordWrap() ? FL_ALIGN_WRAP : 0));
        // An auto-sized label without wrapping takes the measured caption size in place of the
        // control's rectangle.
        if (label.AutoSize() && !label.WordWrap()) {
            // The text's own size, which only the toolkit can measure.
            int tw = 0, th = 0;
            fl_font(font.Face, font.Size);
            fl_measure(control.Caption().c_str(), tw, th);
            w = tw;
            h = th;
        }
        break;
    }
    }
    // Negative sizes become 0.
    widget.resize(r.Left, r.Top, std::max(w, 0), std::max(h, 0));
    if (control.Showing())
        widget.show();
    else
        widget.hide();
    Refresh(oldX, oldY, oldW, oldH);
    Refresh(widget.x(), widget.y(), widget.w(), widget.h());
}

void NativeControls::Refresh(int x, int y, int w, int h)
{
    // Empty rectangles, such as a widget never shown or given no size, damage nothing.
    if (w > 0 && h > 0)
        window_.damage(FL_DAMAGE_ALL, x, y, w, h);
}

void NativeControls::Remove(const TControl& control)
{
    // A control without a widget is ignored.
    Entry* entry = Find(control);
    if (!entry)
        return;
    Destroy(*entry);
    entries_.erase(entries_.begin() + (entry - entries_.data()));
}

void NativeControls::Destroy(Entry& entry)
{
    Fl_Widget* widget = entry.Widget;
    // Its area is repainted before it goes. Focus moves to the window first, so the toolkit is not
    // left focusing a deleted widget.
    Refresh(widget->x(), widget->y(), widget->w(), widget->h());
    if (Fl::focus() == widget)
        Fl::focus(&window_);
    window_.remove(widget);
    delete widget;
}

void NativeControls::SyncFocus(const TForm& form)
{
    // The window takes the focus when the form has no active control or that control has no
    // widget.
    Fl_Widget* target = &window_;
    if (const TWinControl* active = form.ActiveControl())
        if (Entry* entry = Find(*active))
            target = entry->Widget;
    // Nothing changes while the window is not shown, or when the target already has the focus.
    if (Fl::focus() == target || !window_.shown())
        return;
    if (target == &window_) {
        Fl::focus(&window_);
        return;
    }
    target->take_focus();
    // Focus arriving by Tab selects an input's text; the model has no
    // selection, only a cursor at the end.
    if (auto* input = dynamic_cast<Fl_Input*>(target))
        input->position(input->size());
}
