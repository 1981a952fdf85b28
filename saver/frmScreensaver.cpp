#include "saver/frmScreensaver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/classes/HandlerTable.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/system/Random.h"
#include "platform/system/RegistryFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "saver/SaverLock.h"
#include "saver/StoredForm.h"
#include "saver/frmPassword.h"
#include "saver/saverutil.h"
#include "sprites/Spritbox.h"
#include "sprites/Spriteob.h"

TfrmScreensaver* frmScreensaver = nullptr;

namespace {
constexpr std::uint32_t FirstInterval = 500;
constexpr std::uint32_t MoveInterval = 100;

// One of -5 .. -1 and 1 .. 5, each as likely.
int RandomStep()
{
    const int step = TRandom::Random(10) - 5;
    return step >= 0 ? step + 1 : step;
}

// A new magnitude of 1 to 5 for Step, keeping its sign.
int NewMagnitude(int step)
{
    const int r = TRandom::Random(5);
    return step >= 0 ? r + 1 : r - 5;
}

// Whether the desktop's setting switches password protection off: only a
// 32-bit value of 0 does; a missing key or value, or one of another type,
// leaves it on.
bool PasswordProtectionOff()
{
    TRegistryFile registry = TRegistryFile::Load("desktop.reg");
    if (!registry.OpenKey("Control Panel\\desktop"))
        return false;
    std::int32_t value = 1;
    const bool off = registry.ReadInteger("ScreenSaveUsePassword", value) == TRegistryRead::rrOk && value == 0;
    registry.CloseKey();
    return off;
}

template <class T>
T* Component(TComponent& form, const char* name)
{
    auto* c = dynamic_cast<T*>(form.FindComponent(name));
    if (!c)
        throw EReadError(std::string("The stored saver window lacks ") + name);
    return c;
}

// The prompt lives in frmPassword while it runs, and goes however AskPassword ends.
int RunPasswordPrompt(const std::string& password, const std::string& masterPassword)
{
    Application->CreateForm(frmPassword);
    struct Release {
        ~Release()
        {
            delete frmPassword;
            frmPassword = nullptr;
        }
    } release;
    return AskPassword(*frmPassword, password, masterPassword);
}
} // namespace

TfrmScreensaver::TfrmScreensaver(TComponent* owner) : TForm(owner)
{
    ReadStoredForm(*this, "Kolvmain.dfm");
    sbBackground = Component<TSpriteBox>(*this, "sbBackground");
    timerScreensaver = Component<TTimer>(*this, "timerScreensaver");
    spriteKolvane = Component<TSprite>(*this, "spriteKolvane");
    RegisterMessageHandler(WM_ERASEBKGND, [this](TMessage& m) { WMEraseBkgnd(m); });
    RegisterMessageHandler(WM_SYSCOMMAND, [this](TMessage& m) { WMSysCommand(m); });
}

TfrmScreensaver::~TfrmScreensaver()
{
    WipeText(MasterPassword);
}

const THandlerTable& TfrmScreensaver::Handlers() const
{
    static const THandlerTable table = THandlerTable()
                                           .Add("FormCreate", &TfrmScreensaver::FormCreate)
                                           .Add("FormShow", &TfrmScreensaver::FormShow)
                                           .Add("FormKeyDown", &TfrmScreensaver::FormKeyDown)
                                           .Add("FormMouseDown", &TfrmScreensaver::FormMouseDown)
                                           .Add("FormMouseMove", &TfrmScreensaver::FormMouseMove)
                                           .Add("FormCloseQuery", &TfrmScreensaver::FormCloseQuery)
                                           .Add("timerScreensaverTimer", &TfrmScreensaver::timerScreensaverTimer);
    return table;
}

void TfrmScreensaver::FormCreate(TObject*)
{
    SetCaption("Kolvane Screensaver");
    // While the saver runs no other program gets the keyboard or the
    // pointer; without them it shows nothing, as a covered screen whose keys
    // reach a hidden window is worse than none.
    if (!TSaverLock::TakeInput(Application->GetBackend())) {
        InputRefused = true;
        Application->Terminate();
        return;
    }
    SetLeft(0);
    SetTop(0);
    LoadUserImage();
    Screen->SetCursor(TCursor::crNone);
    SetFormStyle(TFormStyle::fsStayOnTop);
    SetWidth(Screen->Width());
    SetHeight(Screen->Height());
    sbBackground->SetWidth(Screen->Width());
    sbBackground->SetHeight(Screen->Height());
    Password = ReadPasswordSetting();
    MasterPassword = ReadMasterPassword();
    if (PasswordProtectionOff())
        Password.clear();
    TSaverLock::Armed(!Password.empty());
    MousePosKnown = false;
    StepX = RandomStep();
    StepY = RandomStep();
    Screen->OnChange = TNotifyEvent([this](TObject* sender) { ScreenChanged(sender); });
}

void TfrmScreensaver::ScreenChanged(TObject*)
{
    // The window itself already covers the new screen.
    sbBackground->SetWidth(Width());
    sbBackground->SetHeight(Height());
    TBitmap& background = sbBackground->Picture().Bitmap();
    background.SetWidth(sbBackground->Width());
    background.SetHeight(sbBackground->Height());
    ClearBackground();
    sbBackground->Invalidate();
    const int maxX = std::max(sbBackground->Width() - spriteKolvane->GetWidth(), 0);
    const int maxY = std::max(sbBackground->Height() - spriteKolvane->GetHeight(), 0);
    const int x = std::clamp(spriteKolvane->GetLeft(), 0, maxX);
    const int y = std::clamp(spriteKolvane->GetTop(), 0, maxY);
    spriteKolvane->MoveTo(x, y);
}

void TfrmScreensaver::LoadUserImage()
{
    const std::string path = ReadSettingBool("UseUserImage", false) ? ReadSettingText("UserImage", "") : std::string();
    if (path.empty())
        return;
    // Whatever is wrong with the picture, the built-in logo stays. Only a
    // regular file is opened: a pipe or a device could block the saver.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    try {
        if (!IsBitmap8Bits(path))
            return;
        TBitmap picture;
        picture.LoadFromFile(path);
        sbBackground->Picture().Assign(picture);
        spriteKolvane->FrameList()->Clear();
        spriteKolvane->FrameList()->Add(TName("Kolvane"), picture);
        spriteKolvane->SetFrameIndex(0);
    } catch (const std::exception&) {
    }
}

void TfrmScreensaver::FormShow(TObject*)
{
    TBitmap& background = sbBackground->Picture().Bitmap();
    background.SetWidth(sbBackground->Width());
    background.SetHeight(sbBackground->Height());
    ClearBackground();
    // The bitmap does not tell the box that it changed.
    sbBackground->Invalidate();
    timerScreensaver->SetEnabled(true);
    spriteKolvane->MoveTo((sbBackground->Width() - spriteKolvane->GetWidth()) / 2,
                          (sbBackground->Height() - spriteKolvane->GetHeight()) / 2);
    spriteKolvane->Show("");
}

void TfrmScreensaver::ClearBackground()
{
    BitBlt(sbBackground->Picture().Bitmap().Canvas().Handle(), 0, 0, sbBackground->Width(), sbBackground->Height(),
           nullptr, 0, 0, BLACKNESS);
}

void TfrmScreensaver::timerScreensaverTimer(TObject*)
{
    if (timerScreensaver->Interval() == FirstInterval) {
        timerScreensaver->SetInterval(MoveInterval);
        // Shown, grabbed and presented by now: the guard may let its own
        // cover go, and a host waiting to suspend may go on.
        TSaverLock::Covered();
    }
    int x = spriteKolvane->GetLeft();
    int y = spriteKolvane->GetTop();
    const int w = spriteKolvane->GetWidth();
    const int h = spriteKolvane->GetHeight();
    const int W = sbBackground->Width();
    const int H = sbBackground->Height();

    // A bounce draws only the other axis' speed anew.
    if ((x + w >= W && StepX > 0) || (x <= 0 && StepX < 0)) {
        StepX = -StepX;
        StepY = NewMagnitude(StepY);
    } else if ((y + h >= H && StepY > 0) || (y <= 0 && StepY < 0)) {
        StepY = -StepY;
        StepX = NewMagnitude(StepX);
    }
    x += StepX;
    y += StepY;
    // One correction per tick: in a corner the vertical one waits a tick.
    if (x + w > W)
        x = W - w;
    else if (x < 0)
        x = 0;
    else if (y + h > H)
        y = H - h;
    else if (y < 0)
        y = 0;
    spriteKolvane->MoveTo(x, y);
}

void TfrmScreensaver::FormKeyDown(TObject*, std::uint16_t&, TShiftState)
{
    EndSaver();
}

void TfrmScreensaver::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    EndSaver();
}

void TfrmScreensaver::FormMouseMove(TObject*, TShiftState, int x, int y)
{
    // The first event only records where the pointer is.
    if (!MousePosKnown) {
        MouseX = x;
        MouseY = y;
        MousePosKnown = true;
    }
    if (x != MouseX || y != MouseY)
        EndSaver();
}

void TfrmScreensaver::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = false;
}

void TfrmScreensaver::WMEraseBkgnd(TMessage&)
{
    // The sprite box covers the window; erasing would only flicker.
}

void TfrmScreensaver::WMSysCommand(TMessage& message)
{
    if ((message.WParam & 0xFFF0) == SC_SCREENSAVE) {
        message.Result = 1;
        return;
    }
    DefaultHandler(message);
}

void TfrmScreensaver::EndSaver()
{
    if (!Password.empty() && RunPasswordPrompt(Password, MasterPassword) != mrOk) {
        MousePosKnown = false;
        return;
    }
    TSaverLock::Ending();
    Application->GetBackend().ReleaseInput();
    timerScreensaver->SetEnabled(false);
    Screen->OnChange = TNotifyEvent();
    Screen->SetCursor(TCursor::crDefault);
    Application->Terminate();
}
