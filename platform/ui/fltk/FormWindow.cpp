#include "platform/ui/fltk/FormWindow.h"

#include "platform/ui/Form.h"
#include "platform/ui/fltk/EventLoop.h"
#include "platform/ui/fltk/Guarded.h"
#include "platform/ui/fltk/KeyCodes.h"
#include "platform/ui/fltk/SurfacePresenter.h"

// After the model's headers: Xlib's macros (KeyPress, Success) would take
// names they use.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>

namespace {
int Int(std::int64_t v)
{
    return static_cast<int>(v);
}

// The character a key gives when the toolkit reports no text for it.
char ControlCharacter(std::uint16_t vk)
{
    switch (vk) {
    case VirtualKey::Back: return '\b';
    case VirtualKey::Tab: return '\t';
    case VirtualKey::Return: return '\r';
    case VirtualKey::Escape: return '\x1b';
    default: return 0;
    }
}
} // namespace

FormWindow::FormWindow(TForm& form, const TRect& bounds, EventLoop& loop, bool allowSharedMemory)
    : Fl_Window(bounds.Left, bounds.Top, std::max(Int(bounds.Width()), 1), std::max(Int(bounds.Height()), 1)),
      form_(form), loop_(loop), allowSharedMemory_(allowSharedMemory), controls_(*this)
{
    end();
    callback(&FormWindow::OnWindowClose, this);
    ApplyCaption();
}

FormWindow::~FormWindow() = default;

unsigned long FormWindow::Xid() const
{
    auto* self = const_cast<FormWindow*>(this); // the toolkit asks without const
    return self->shown() ? fl_xid(self) : 0;
}

void FormWindow::ApplyCaption()
{
    copy_label(form_.Caption().c_str());
}

void FormWindow::ApplyBounds(const TRect& bounds)
{
    const int w = std::max(Int(bounds.Width()), 1);
    const int h = std::max(Int(bounds.Height()), 1);
    if (bounds.Left == x() && bounds.Top == y() && w == this->w() && h == this->h())
        return;
    applying_ = true;
    resize(bounds.Left, bounds.Top, w, h);
    applying_ = false;
}

SurfacePresenter& FormWindow::Presenter()
{
    if (!presenter_)
        presenter_ = std::make_unique<SurfacePresenter>(fl_display, fl_xid(this), fl_visual->visual, fl_visual->depth,
                                                        allowSharedMemory_);
    return *presenter_;
}

bool FormWindow::UsesSharedMemory() const
{
    return presenter_ && presenter_->UsesSharedMemory();
}

void FormWindow::Present()
{
    Guarded([&] { form_.Update(); });
    form_.TakeChangedRects(changed_);
    if (!shown() || changed_.empty())
        return;
    for (const TRect& r : changed_) {
        // Under the native controls the toolkit draws: the surface and then
        // every control over that area, in their order. Elsewhere the
        // surface goes straight to the window.
        if (UnderControls(r))
            damage(FL_DAMAGE_ALL, r.Left, r.Top, static_cast<int>(r.Width()), static_cast<int>(r.Height()));
        else
            Presenter().Put(form_.Surface(), r);
    }
}

void FormWindow::FinishPresent()
{
    if (presenter_)
        presenter_->Finish();
}

bool FormWindow::UnderControls(const TRect& r)
{
    for (int i = 0; i < children(); ++i) {
        const Fl_Widget* c = child(i);
        TRect common;
        if (c->visible() && IntersectRect(common, r, Bounds(c->x(), c->y(), c->w(), c->h())))
            return true;
    }
    return false;
}

void FormWindow::draw()
{
    if (damage() & ~FL_DAMAGE_CHILD) {
        // Exactly the damaged region: the children are drawn again only
        // inside it, so the surface must not cover them beyond it.
        int x0, y0, w0, h0;
        fl_clip_box(0, 0, w(), h(), x0, y0, w0, h0);
        Guarded([&] { form_.Update(); });
        Presenter().Put(form_.Surface(), Bounds(x0, y0, w0, h0), fl_clip_region());
        Presenter().Finish();
    }
    draw_children();
}

void FormWindow::resize(int x, int y, int w, int h)
{
    Fl_Window::resize(x, y, w, h);
    if (applying_)
        return;
    // Moved or resized by the user or the window manager: the form follows.
    Guarded([&] { form_.SetBounds(x, y, w, h); });
    loop_.SchedulePresent();
}

void FormWindow::DispatchKey()
{
    const std::uint16_t vk = VirtualKeyFromFltk(Fl::event_key());
    const TShiftState shift = ShiftStateFromFltk(Fl::event_state());
    if (vk)
        form_.DispatchKeyDown(vk, shift);
    // With Alt a letter is an accelerator, not a character to type.
    if (shift & ssAlt)
        return;
    const char* text = Fl::event_text();
    const int length = Fl::event_length();
    if (length == 0) {
        if (const char c = ControlCharacter(vk))
            form_.DispatchKeyPress(c);
        return;
    }
    // The forms take single-byte characters: Latin-1 passes, the rest of
    // Unicode has no key press, and neither has Delete (a key, not a
    // character).
    for (const char* p = text; p < text + length;) {
        int used = 0;
        const unsigned code = fl_utf8decode(p, text + length, &used);
        p += std::max(used, 1);
        if (code < 0x100 && code != 0x7F)
            form_.DispatchKeyPress(static_cast<char>(code));
    }
}

int FormWindow::handle(int event)
{
    const int x = Fl::event_x();
    const int y = Fl::event_y();
    const TShiftState shift = ShiftStateFromFltk(Fl::event_state());
    const auto button = [] {
        switch (Fl::event_button()) {
        case FL_RIGHT_MOUSE: return TMouseButton::mbRight;
        case FL_MIDDLE_MOUSE: return TMouseButton::mbMiddle;
        default: return TMouseButton::mbLeft;
        }
    };
    switch (event) {
    case FL_FOCUS:
        Fl_Window::handle(event);
        // The toolkit hands the focus to a child of its choosing; the
        // model's is the one.
        controls_.SyncFocus(form_);
        return 1;
    case FL_UNFOCUS: Fl_Window::handle(event); return 1;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        // Never the toolkit's navigation: tab order and dialog keys are the
        // model's.
        Guarded([&] { DispatchKey(); });
        loop_.SchedulePresent();
        return 1;
    case FL_ENTER:
    case FL_LEAVE:
        Fl_Window::handle(event);
        return 1;
    case FL_PUSH:
        pressed_ = true;
        Guarded([&] { form_.DispatchMouseDown(button(), shift, x, y); });
        loop_.SchedulePresent();
        return 1;
    case FL_MOVE:
    case FL_DRAG:
        Fl_Window::handle(event);
        // The toolkit repeats the position after a release; the forms hear
        // of real moves only.
        if (x == lastMove_.X && y == lastMove_.Y)
            return 1;
        lastMove_ = Point(x, y);
        Guarded([&] { form_.DispatchMouseMove(shift, x, y); });
        loop_.SchedulePresent();
        return 1;
    case FL_RELEASE:
        if (!pressed_)
            return Fl_Window::handle(event);
        pressed_ = Fl::event_buttons() != 0;
        Guarded([&] { form_.DispatchMouseUp(button(), shift, x, y); });
        loop_.SchedulePresent();
        return 1;
    default: return Fl_Window::handle(event);
    }
}

void FormWindow::OnWindowClose(Fl_Widget*, void* self)
{
    auto* window = static_cast<FormWindow*>(self);
    Guarded([&] { window->form_.Close(); });
    window->loop_.SchedulePresent();
}
