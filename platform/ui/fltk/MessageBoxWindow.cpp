/*
 * Builds and runs a modal FLTK message box. The flags choose the icon from bits 0xF0 and the
 * buttons from bits 0x0F. The text is measured to size a window centred on the monitor. Each
 * button callback, and the window's callback for Esc and close, writes into one Outcome on
 * RunMessageBox's stack. A local loop then waits until the window hides and returns the answer.
 */
#include "platform/ui/fltk/MessageBoxWindow.h"

#include <algorithm>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "platform/ui/UiTypes.h"

namespace {
constexpr int Margin = 12;
constexpr int IconSize = 40;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;
constexpr int TextWidth = 360;
constexpr int TextSize = 14;

struct Icon {
    const char* Symbol;
    Fl_Color Color;
};

Icon IconFor(unsigned flags)
{
    // Any value in bits 0xF0 other than these four gives no symbol, and the text then starts at
    // Margin.
    switch (flags & 0xF0) {
    case MB_ICONERROR: return {"X", FL_RED};
    case MB_ICONWARNING: return {"!", FL_YELLOW};
    case MB_ICONQUESTION: return {"?", FL_BLUE};
    case MB_ICONINFORMATION: return {"i", FL_BLUE};
    default: return {nullptr, FL_BLACK};
    }
}

struct Choice {
    const char* Label;
    int Answer;
};

std::vector<Choice> ChoicesFor(unsigned flags)
{
    // Any other button value, MB_OK among them, gives OK alone.
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    default: return {{"OK", IDOK}};
    }
}

// What Esc and the window manager's close answer; 0 where they do nothing.
int EscapeAnswer(unsigned flags)
{
    // Yes and No have no cancel, so Escaped gets 0 and leaves the window open.
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return 0;
    default: return IDOK;
    }
}

// The callbacks reach this through a pointer to RunMessageBox's local, so it is valid only while
// that call waits.
struct Outcome {
    Fl_Window* Window;
    int Answer = 0;
    int Escape = 0;
    std::vector<std::pair<const Fl_Widget*, int>> Buttons;
};

// The pressed widget is looked up in Buttons to find its answer, and hiding the window ends the
// wait loop.
void Pressed(Fl_Widget* button, void* outcome)
{
    auto* o = static_cast<Outcome*>(outcome);
    for (const auto& [widget, answer] : o->Buttons)
        if (widget == button)
            o->Answer = answer;
    o->Window->hide();
}

// The window's callback, run for Esc and for the window manager's close.
void Escaped(Fl_Widget*, void* outcome)
{
    auto* o = static_cast<Outcome*>(outcome);
    if (o->Escape == 0)
        return;
    o->Answer = o->Escape;
    o->Window->hide();
}
} // namespace

int RunMessageBox(const std::string& text, const std::string& caption, unsigned flags, const TRect& monitor,
                  const std::function<void(Fl_Window&)>& shown)
{
    const Icon icon = IconFor(flags);
    const std::vector<Choice> choices = ChoicesFor(flags);

    fl_font(FL_HELVETICA, TextSize);
    int textW = TextWidth, textH = 0;
    // With textW preset to 360, fl_measure wraps at that width and returns the width and height
    // the text actually takes.
    fl_measure(text.c_str(), textW, textH, 0);
    // Short text is widened to at least 120, and the height is never less than the icon's 40.
    textW = std::clamp(textW, 120, TextWidth);
    textH = std::max(textH, IconSize);
    const int textX = icon.Symbol ? Margin + IconSize + Margin : Margin;
    // Two buttons: 2 * (80 + 12) - 12 = 172.
    const int buttonsW = static_cast<int>(choices.size()) * (ButtonWidth + Margin) - Margin;
    // With an icon, textX is 12 + 40 + 12 = 64, so 360 of text gives a width of 436. A textH of 40
    // gives a height of 12 + 40 + 12 + 26 + 12 = 102.
    const int width = std::max(textX + textW + Margin, buttonsW + 2 * Margin);
    const int height = Margin + textH + Margin + ButtonHeight + Margin;
    // On a 1920-wide monitor a 436-wide box sits at Left + 742.
    const int x = monitor.Left + static_cast<int>((monitor.Width() - width) / 2);
    const int y = monitor.Top + static_cast<int>((monitor.Height() - height) / 2);

    Fl_Window window(x, y, width, height);
    window.copy_label(caption.c_str());
    Outcome outcome{&window, 0, EscapeAnswer(flags), {}};
    if (icon.Symbol) {
        // The window's constructor made it the current group, so these widgets become its children
        // and it deletes them.
        auto* box = new Fl_Box(FL_OVAL_BOX, Margin, Margin, IconSize, IconSize, icon.Symbol);
        box->color(icon.Color);
        box->labelcolor(icon.Color == FL_YELLOW ? FL_BLACK : FL_WHITE);
        box->labelfont(FL_HELVETICA_BOLD);
        box->labelsize(24);
    }
    auto* message = new Fl_Box(textX, Margin, textW, textH);
    message->copy_label(text.c_str());
    message->labelsize(TextSize);
    message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    // Buttons are right-aligned: the first one starts buttonsW plus Margin from the right edge.
    int buttonX = width - Margin - buttonsW;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const int buttonY = height - Margin - ButtonHeight;
        // Only the first button is a return button, so Enter presses it.
        Fl_Button* button = i == 0 ? new Fl_Return_Button(buttonX, buttonY, ButtonWidth, ButtonHeight)
                                   : new Fl_Button(buttonX, buttonY, ButtonWidth, ButtonHeight);
        button->label(choices[i].Label);
        button->callback(&Pressed, &outcome);
        outcome.Buttons.emplace_back(button, choices[i].Answer);
        buttonX += ButtonWidth + Margin;
    }
    window.end();
    window.callback(&Escaped, &outcome);
    window.set_modal();
    window.show();
    // Runs after show(), so the window already exists for the backend to give it the cursor and
    // keyboard.
    shown(window);
    // Fl::wait serves every toolkit event and timer until a callback hides the window.
    while (window.shown())
        Fl::wait();
    // Closed by other means than a button: the most cautious answer.
    return outcome.Answer != 0 ? outcome.Answer : choices.back().Answer;
}
