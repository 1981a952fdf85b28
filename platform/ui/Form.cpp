/*
 * Implements the top-level window: the properties a form file stores, painting onto an off-screen
 * surface, message dispatch, showing and modal runs, focus, and routing of keys and mouse input.
 * Painting flows from InvalidateRect, which grows one invalid rectangle, to Update, which paints
 * it through PaintRect; PaintRect records each painted area in changed_, and the backend collects
 * those rectangles with TakeChangedRects. The backend is told to show, hide or refresh a form only
 * through CurrentBackend, and Changed and the destructor reach it only while shown_ is set. Every
 * Dispatch method first checks AcceptsInput, so another form's modal run blocks this one.
 * ShowModal brackets the backend's modal loop with PushModal and PopModal, and that loop asks
 * ModalDone when it may stop.
 */
#include "platform/ui/Form.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/PropertyList.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorIdents.h"
#include "platform/ui/GraphicControl.h"

namespace {
const TIdentMap& BorderStyleNames()
{
    static const TIdentMap map{{"bsNone", 0},   {"bsSingle", 1},     {"bsSizeable", 2},
                               {"bsDialog", 3}, {"bsToolWindow", 4}, {"bsSizeToolWin", 5}};
    return map;
}
const TIdentMap& BorderIconNames()
{
    static const TIdentMap map{{"biSystemMenu", 0}, {"biMinimize", 1}, {"biMaximize", 2}, {"biHelp", 3}};
    return map;
}
const TIdentMap& FormStyleNames()
{
    static const TIdentMap map{{"fsNormal", 0}, {"fsMDIChild", 1}, {"fsMDIForm", 2}, {"fsStayOnTop", 3}};
    return map;
}
const TIdentMap& PositionNames()
{
    static const TIdentMap map{{"poDesigned", 0},        {"poDefault", 1},      {"poDefaultPosOnly", 2},
                               {"poDefaultSizeOnly", 3}, {"poScreenCenter", 4}, {"poDesktopCenter", 5}};
    return map;
}

// Beyond this many separate rectangles the backend gets their union.
constexpr std::size_t MaxChangedRects = 16;

// Null when there is no Application object; most callers then skip the backend call, while
// ShowModal throws instead.
Backend* CurrentBackend()
{
    return Application ? &Application->GetBackend() : nullptr;
}
} // namespace

const TPropertyList& TForm::PublishedList()
{
    static const TPropertyList list(TComponent::PublishedList(), {
        TPropInfo::Integer<TForm>("Left", &TForm::Left, &TForm::SetLeft),
        TPropInfo::Integer<TForm>("Top", &TForm::Top, &TForm::SetTop),
        TPropInfo::Set<TForm>("BorderIcons", BorderIconNames(), &TForm::BorderIcons, &TForm::SetBorderIcons)
            .WithDefault(biSystemMenu | biMinimize | biMaximize),
        TPropInfo::Enumeration<TForm>("BorderStyle", BorderStyleNames(), &TForm::BorderStyle, &TForm::SetBorderStyle)
            .WithDefault(static_cast<int>(TFormBorderStyle::bsSizeable)),
        TPropInfo::String<TForm>("Caption", &TForm::Caption, &TForm::SetCaption),
        TPropInfo::Integer<TForm>("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight),
        TPropInfo::Integer<TForm>("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth),
        TPropInfo::Color<TForm>("Color", ColorIdents(), &TForm::Color, &TForm::SetColor).WithDefault(clBtnFace),
        TPropInfo::Object<TForm>("Font", &TForm::FontObject).StoredWhen([](const TForm& f) {
            // Font is stored only when any of its four fields differs from a default-constructed
            // TFont; otherwise the form file leaves it out.
            return f.Font() != TFont();
        }),
        TPropInfo::Enumeration<TForm>("FormStyle", FormStyleNames(), &TForm::FormStyle, &TForm::SetFormStyle)
            .WithDefault(0),
        TPropInfo::Boolean<TForm>("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview).WithDefault(0),
        TPropInfo::Enumeration<TForm>("Position", PositionNames(), &TForm::Position, &TForm::SetPosition)
            .WithDefault(0),
        TPropInfo::Boolean<TForm>("Visible", &TForm::Visible, &TForm::SetVisible).WithDefault(0),
        TPropInfo::Event<TForm>("OnClick", &TForm::OnClick),
        TPropInfo::Event<TForm>("OnClose", &TForm::OnClose),
        TPropInfo::Event<TForm>("OnCloseQuery", &TForm::OnCloseQuery),
        TPropInfo::Event<TForm>("OnCreate", &TForm::OnCreate),
        TPropInfo::Event<TForm>("OnDestroy", &TForm::OnDestroy),
        TPropInfo::Event<TForm>("OnHide", &TForm::OnHide),
        TPropInfo::Event<TForm>("OnKeyDown", &TForm::OnKeyDown),
        TPropInfo::Event<TForm>("OnKeyPress", &TForm::OnKeyPress),
        TPropInfo::Event<TForm>("OnMouseDown", &TForm::OnMouseDown),
        TPropInfo::Event<TForm>("OnMouseMove", &TForm::OnMouseMove),
        TPropInfo::Event<TForm>("OnMouseUp", &TForm::OnMouseUp),
        TPropInfo::Event<TForm>("OnPaint", &TForm::OnPaint),
        TPropInfo::Event<TForm>("OnShow", &TForm::OnShow),
    });
    return list;
}

// A form starts hidden. The qualified call changes only the Visible value and bypasses
// TForm::SetVisible, which would talk to the backend.
TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    TControl::SetVisible(false);
}

TForm::~TForm()
{
    // Only a form the backend was told to show is hidden from it.
    if (shown_)
        if (Backend* b = CurrentBackend())
            b->HideForm(*this);
    // The controls need this form while they go.
    DestroyComponents();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes are clamped to 0, so the comparison and the surface both see a size of at
    // least 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool resized = width != Width() || height != Height();
    // First the surface: a size it refuses leaves the form as it was.
    if (resized)
        surface_.SetSize(width, height);
    TWinControl::SetBounds(left, top, width, height);
    // After a resize the changed rectangles recorded so far are dropped and the whole client area
    // is invalidated, so the next Update repaints and reports all of it.
    if (resized) {
        changed_.clear();
        Invalidate();
    }
}

void TForm::SetBorderStyle(TFormBorderStyle v)
{
    // These setters store without comparing, so setting the same value still calls Changed.
    borderStyle_ = v;
    Changed();
}

void TForm::SetBorderIcons(TBorderIcons v)
{
    borderIcons_ = v;
    Changed();
}

void TForm::SetFormStyle(TFormStyle v)
{
    formStyle_ = v;
    Changed();
}

void TForm::SetPosition(TPosition v)
{
    position_ = v;
    Changed();
}

// Only a form the backend currently shows is reported to it.
void TForm::Changed()
{
    if (shown_)
        if (Backend* b = CurrentBackend())
            b->FormChanged(*this);
}

void TForm::InvalidateRect(const TRect& rect)
{
    // Parts outside the client area are dropped, and the rest merges into one bounding rectangle.
    // For example, (0,0,10,10) and (90,90,100,100) give (0,0,100,100), so everything between the
    // two is repainted.
    TRect r;
    if (!IntersectRect(r, rect, ClientRect()))
        return;
    UnionRect(invalid_, invalid_, r);
}

void TForm::Update()
{
    if (IsRectEmpty(invalid_))
        return;
    // invalid_ is cleared before painting, so an InvalidateRect made during the paint, such as
    // from OnPaint, is kept for the next Update instead of being wiped.
    const TRect r = invalid_;
    invalid_ = TRect{};
    PaintRect(r);
}

void TForm::MarkChanged(const TRect& rect)
{
    TRect r;
    if (!IntersectRect(r, rect, ClientRect()))
        return;
    // Rectangles stay separate until there are 17; the 17th collapses all of them into their
    // union, leaving one entry, and the list grows again from there.
    changed_.push_back(r);
    if (changed_.size() > MaxChangedRects) {
        TRect all{};
        for (const TRect& c : changed_)
            UnionRect(all, all, c);
        changed_.assign(1, all);
    }
}

void TForm::TakeChangedRects(std::vector<TRect>& into)
{
    into.clear();
    into.swap(changed_);
}

void TForm::PaintRect(const TRect& rect)
{
    // Clipping to Rect confines the erase, the controls and OnPaint to the area being repainted.
    // The canvas's earlier clip, or the lack of one, is restored afterwards, so drawing outside a
    // repaint is unaffected.
    TCanvas& canvas = Canvas();
    HDC dc = canvas.Handle();
    const bool hadClip = dc->HasClip();
    const TRect oldClip = dc->Clip();
    HRGN region = CreateRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom);
    SelectClipRgn(dc, region);
    DeleteObject(region);

    // The erase goes through Perform, so a registered WM_ERASEBKGND handler replaces the Color
    // fill.
    Perform(WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(dc), 0);
    PaintControls(*this, rect);
    if (OnPaint)
        OnPaint(this);

    if (hadClip)
        dc->SetClip(oldClip);
    else
        dc->ClearClip();
    // The whole repainted area is reported, whether or not anything drew on it.
    MarkChanged(rect);
}

void TForm::PaintControls(TWinControl& container, const TRect& rect)
{
    // Children are visited in list order, so a later control paints over an earlier one. A
    // windowed container paints nothing itself; only its children are visited. A control that is
    // invisible or outside Rect is skipped together with its children.
    for (int i = 0; i < container.ControlCount(); ++i) {
        TControl* c = container.Controls(i);
        TRect area;
        if (!c->Visible() || !IntersectRect(area, c->FormRect(), rect))
            continue;
        if (auto* g = dynamic_cast<TGraphicControl*>(c))
            g->Paint();
        else if (auto* w = dynamic_cast<TWinControl*>(c))
            PaintControls(*w, rect);
    }
}

void TForm::RegisterMessageHandler(std::uint32_t msg, std::function<void(TMessage&)> handler)
{
    // A message has at most one handler: registering again replaces the earlier handler in its
    // place.
    for (auto& [m, h] : messageHandlers_)
        if (m == msg) {
            h = std::move(handler);
            return;
        }
    messageHandlers_.emplace_back(msg, std::move(handler));
}

std::intptr_t TForm::Perform(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    // Result starts at 0, which is what an unhandled message returns. A registered handler
    // bypasses DefaultHandler entirely.
    TMessage message{msg, wParam, lParam, 0};
    for (const auto& [m, h] : messageHandlers_)
        if (m == msg) {
            h(message);
            return message.Result;
        }
    DefaultHandler(message);
    return message.Result;
}

void TForm::DefaultHandler(TMessage& message)
{
    // Only WM_ERASEBKGND has a default: it fills the client area with Color on the form's own
    // canvas and answers 1.
    if (message.Msg == WM_ERASEBKGND) {
        TCanvas& canvas = Canvas();
        canvas.Brush().SetColor(Color());
        canvas.FillRect(ClientRect());
        message.Result = 1;
    }
}

void TForm::Show()
{
    SetVisible(true);
}

void TForm::Hide()
{
    SetVisible(false);
}

// A form read with Visible = True is not shown while it loads; it appears on
// the next Show (or SetVisible(true)), after its creation handler.
void TForm::SetVisible(bool visible)
{
    // Visible always takes the new value, but the backend is involved only outside loading and
    // design, and only when the value differs from shown_. A form read with Visible = True
    // therefore has Visible set while shown_ is still false, so a later Show gets past the
    // equality check.
    TControl::SetVisible(visible);
    if (Loading() || Designing() || visible == shown_)
        return;
    if (visible) {
        // Placement and the first focus happen before shown_ and the backend call, so the backend
        // sees the final position and OnShow runs with the focus already chosen.
        PlaceOnScreen();
        if (!activeControl_)
            SelectFirst();
    }
    shown_ = visible;
    if (Backend* b = CurrentBackend()) {
        if (visible)
            b->ShowForm(*this);
        else
            b->HideForm(*this);
    }
    if (visible && OnShow)
        OnShow(this);
    if (!visible && OnHide)
        OnHide(this);
}

void TForm::PlaceOnScreen()
{
    // Only the two centring positions move the form; the other positions, and any call without a
    // backend, leave it where it is.
    Backend* b = CurrentBackend();
    if (!b || (position_ != TPosition::poScreenCenter && position_ != TPosition::poDesktopCenter))
        return;
    const TPoint screen = b->ScreenSize();
    const TRect area = position_ == TPosition::poScreenCenter ? b->PrimaryMonitor() : Rect(0, 0, screen.X, screen.Y);
    // The arithmetic is done in 64 bits. For example, an 800-wide form on an area at Left 1920
    // that is 1280 wide gets 1920 + (1280 - 800) / 2 = 2160. A form wider than the area gets a
    // negative offset and starts left of it.
    const auto left = area.Left + (static_cast<std::int64_t>(area.Width()) - Width()) / 2;
    const auto top = area.Top + (static_cast<std::int64_t>(area.Height()) - Height()) / 2;
    SetBounds(static_cast<int>(left), static_cast<int>(top), Width(), Height());
}

TModalResult TForm::ShowModal()
{
    // Checking modal_ as well refuses a second ShowModal on the same form during its own modal
    // run.
    if (shown_ || modal_)
        throw EInvalidOperation("Cannot make a visible window modal");
    Backend* b = CurrentBackend();
    if (!b)
        throw EInvalidOperation("Cannot show a modal window without an application");
    modal_ = true;
    modalResult_ = mrNone;
    // PushModal comes before Show. Both paths then run PopModal, reset modal_ and Hide in that
    // order, so an exception from Show or the loop still undoes the modal state before it is
    // rethrown.
    Application->PushModal(this);
    try {
        Show();
        b->RunModal(*this);
    } catch (...) {
        Application->PopModal(this);
        modal_ = false;
        Hide();
        throw;
    }
    Application->PopModal(this);
    modal_ = false;
    Hide();
    // ModalResult is read after Hide, so OnHide can still change what the caller receives.
    return modalResult_;
}

bool TForm::ModalDone()
{
    if (modalResult_ == mrNone)
        return false;
    // A refusal from OnCloseQuery skips OnClose. caNone from either clears the result so the loop
    // goes on; any other action ends the loop, and ShowModal then hides the form.
    TCloseAction action = TCloseAction::caHide;
    if (!CloseQuery())
        action = TCloseAction::caNone;
    else if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone) {
        modalResult_ = mrNone;
        return false;
    }
    return true;
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close()
{
    // A modal form only gets mrCancel here, so OnCloseQuery and OnClose are asked once, later,
    // from ModalDone.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    // The main form ends the application instead of hiding.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

TButton* TForm::DefaultButton() const
{
    // When several buttons are Default, the first in tab order that passes CanUse wins;
    // CancelButton works the same way.
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    for (TWinControl* c : list)
        if (auto* button = dynamic_cast<TButton*>(c); button && button->Default() && button->CanUse())
            return button;
    return nullptr;
}

TButton* TForm::CancelButton() const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    for (TWinControl* c : list)
        if (auto* button = dynamic_cast<TButton*>(c); button && button->Cancel() && button->CanUse())
            return button;
    return nullptr;
}

void TForm::SetActiveControl(TWinControl* control)
{
    if (control == activeControl_)
        return;
    if (control && (control->ParentForm() != this || !control->CanFocus()))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // The old control is notified after activeControl_ already points to the new one, so its
    // Changed sees it without the focus.
    TWinControl* old = activeControl_;
    activeControl_ = control;
    if (old)
        old->Changed();
    if (control)
        control->Changed();
}

bool TForm::SelectNext(bool forward)
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    if (n == 0)
        return false;
    const auto at = std::find(list.begin(), list.end(), activeControl_) - list.begin();
    // Without a focused control the search starts just outside the list.
    const std::ptrdiff_t start = at < n ? at : (forward ? n - 1 : 0);
    // Each of the n positions after start is tried, so the current control comes last and is
    // chosen again when it is the only one that can take the focus. The double modulo keeps the
    // index non-negative: with n = 4, start 0 and a backward step, (0 - 1) % 4 = -1, plus 4 gives
    // 3, and 3 % 4 = 3.
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        const std::ptrdiff_t i = ((start + (forward ? step : -step)) % n + n) % n;
        if (list[static_cast<std::size_t>(i)]->CanFocus()) {
            SetActiveControl(list[static_cast<std::size_t>(i)]);
            return true;
        }
    }
    return false;
}

void TForm::SelectFirst()
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    for (TWinControl* c : list)
        if (c->CanFocus()) {
            SetActiveControl(c);
            return;
        }
}

void TForm::ControlRemoving(TControl* control)
{
    // The walk goes up through the parents of the focused control, so removing a container that
    // holds the focus also clears it. The pointer is reset directly, without calling Changed on
    // the control being removed.
    for (const TControl* c = activeControl_; c; c = c->Parent())
        if (c == control) {
            activeControl_ = nullptr;
            return;
        }
}

void TForm::CheckFocus()
{
    if (!activeControl_ || activeControl_->CanFocus())
        return;
    // When no other control can take the focus, the focus is dropped, and SetActiveControl
    // notifies the old control.
    if (!SelectNext())
        SetActiveControl(nullptr);
}

bool TForm::AcceptsInput() const
{
    // True when there is no Application or no modal form.
    const TForm* modal = Application ? Application->ModalForm() : nullptr;
    return !modal || modal == this;
}

void TForm::DispatchKeyDown(std::uint16_t key, TShiftState shift)
{
    if (!AcceptsInput())
        return;
    // With KeyPreview set, OnKeyDown sees the key first and can swallow it by setting it to 0.
    // Without it, OnKeyDown is only a fallback when nothing has the focus, so it never runs twice
    // for one key.
    if (keyPreview_ && OnKeyDown) {
        OnKeyDown(this, key, shift);
        if (key == 0)
            return;
    }
    if (TWinControl* focused = activeControl_)
        focused->KeyDown(key, shift);
    else if (!keyPreview_ && OnKeyDown)
        OnKeyDown(this, key, shift);
    // The key as changed by the handlers decides whether dialog keys are tried; DialogKey's result
    // is not used here.
    if (key != 0)
        DialogKey(key, shift);
}

bool TForm::DialogKey(std::uint16_t key, TShiftState shift)
{
    // Alt with a letter or digit triggers the first usable control in tab order whose caption
    // accelerator matches the key code as a character and whose Accelerate accepts. A control
    // whose Accelerate returns false lets the search go on. Ctrl combinations are never dialog
    // keys.
    if (shift & ssAlt) {
        const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        if (!letter)
            return false;
        std::vector<TWinControl*> list;
        GetTabOrderList(list);
        for (TWinControl* c : list)
            if (c->CanUse() && AcceleratorChar(c->Caption()) == static_cast<char>(key) && c->Accelerate())
                return true;
        return false;
    }
    if (shift & ssCtrl)
        return false;
    switch (key) {
    // Shift reverses the direction.
    case VK_TAB: return SelectNext((shift & ssShift) == 0);
    case VK_RETURN:
        if (TButton* button = DefaultButton()) {
            button->Click();
            return true;
        }
        return false;
    case VK_ESCAPE:
        if (TButton* button = CancelButton()) {
            button->Click();
            return true;
        }
        return false;
    default: return false;
    }
}

void TForm::DispatchKeyPress(char key)
{
    if (!AcceptsInput())
        return;
    // Characters take the same route as key-downs, but no dialog keys follow.
    if (keyPreview_ && OnKeyPress) {
        OnKeyPress(this, key);
        if (key == 0)
            return;
    }
    if (TWinControl* focused = activeControl_)
        focused->KeyPress(key);
    else if (!keyPreview_ && OnKeyPress)
        OnKeyPress(this, key);
}

void TForm::DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!AcceptsInput())
        return;
    int lx = x, ly = y;
    // ControlAtPos picks the control under the point and writes the point in that control's
    // coordinates into lx and ly.
    TControl* target = ControlAtPos(x, y, lx, ly);
    // The focus moves before the control's MouseDown runs. The form itself and controls without a
    // window never take the focus this way.
    if (auto* w = dynamic_cast<TWinControl*>(target); w && w != this && w->CanFocus())
        SetActiveControl(w);
    target->MouseDown(button, shift, lx, ly);
}

void TForm::DispatchMouseMove(TShiftState shift, int x, int y)
{
    if (!AcceptsInput())
        return;
    int lx = x, ly = y;
    ControlAtPos(x, y, lx, ly)->MouseMove(shift, lx, ly);
}

void TForm::DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!AcceptsInput())
        return;
    int lx = x, ly = y;
    TControl* target = ControlAtPos(x, y, lx, ly);
    target->MouseUp(button, shift, lx, ly);
    // A left release clicks the control under the pointer, whichever control took the press.
    if (button == TMouseButton::mbLeft)
        target->Click();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::BeforeDestruction()
{
    // destroyed_ makes repeated calls do nothing, so OnDestroy runs once even when both an owner
    // and other code call this.
    if (destroyed_)
        return;
    destroyed_ = true;
    if (OnDestroy)
        OnDestroy(this);
}
