#pragma once

#include <memory>
#include <vector>

#include <FL/Fl_Window.H>

#include "platform/graphics/Rect.h"
#include "platform/ui/fltk/NativeControls.h"

class EventLoop;
class SurfacePresenter;
class TForm;

// The top-level window of one shown form. Its client area is the form's
// surface: changed rectangles are pushed to it and exposure repaints from
// it; the native controls are FLTK children drawn over it. Keys and the
// mouse, over the controls too, go to the form's dispatch in client
// coordinates; closing it through the window manager asks the form to
// Close.
class FormWindow : public Fl_Window {
public:
    FormWindow(TForm& form, const TRect& bounds, EventLoop& loop, bool allowSharedMemory);
    ~FormWindow() override;

    TForm& Form() const { return form_; }
    NativeControls& Controls() { return controls_; }
    // The X window, 0 while not shown.
    unsigned long Xid() const;

    // Mirrors the caption and the client rectangle from the form.
    void ApplyCaption();
    void ApplyBounds(const TRect& bounds);

    // Repaints what is invalid in the form and puts what changed; Finish
    // waits until the server has it, once for every window of a burst.
    void Present();
    void FinishPresent();
    bool UsesSharedMemory() const;

    // Whether the backend keeps this window above the others.
    bool KeptOnTop() const { return keptOnTop_; }
    void SetKeptOnTop(bool on) { keptOnTop_ = on; }

    int handle(int event) override;
    void draw() override;
    void resize(int x, int y, int w, int h) override;

private:
    SurfacePresenter& Presenter();
    void DispatchKey();
    bool UnderControls(const TRect& r);
    static void OnWindowClose(Fl_Widget* widget, void* self);

    TForm& form_;
    EventLoop& loop_;
    bool allowSharedMemory_;
    std::unique_ptr<SurfacePresenter> presenter_;
    NativeControls controls_;
    std::vector<TRect> changed_;
    bool applying_ = false;
    bool keptOnTop_ = false;
    bool pressed_ = false; // a mouse button went down on the form
    TPoint lastMove_{-1, -1};
};
