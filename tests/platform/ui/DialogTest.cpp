// A dialog read from a form file that uses every standard control, driven
// through the headless backend as a user would.
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/HandlerTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
// LoadsShowsAndWritesBackByteForByte expects TFormWriter to reproduce this text exactly, so
// spacing, property order and quoting here must match what the writer emits. butSelect has
// TabOrder 2 although it is listed after butOK (3) and butCancel (4), so the tab tests show that
// focus follows TabOrder, not file order.
const char* const DialogText = R"(object frmDialog: TfrmDialog
  Left = 0
  Top = 0
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Instellingen'
  ClientHeight = 160
  ClientWidth = 300
  Color = clBlack
  Font.Color = clWhite
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = []
  FormStyle = fsStayOnTop
  KeyPreview = True
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  OnKeyDown = FormKeyDown
  object lblTitle: TLabel
    Left = 8
    Top = 4
    Width = 225
    Height = 20
    Alignment = taCenter
    AutoSize = False
    Caption = 'Kolvane Screensaver'
    Font.Color = clWhite
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object lblOld: TLabel
    Left = 8
    Top = 30
    Width = 80
    Height = 13
    Caption = '&Oude Password:'
    FocusControl = txtOld
    WordWrap = True
  end
  object txtOld: TEdit
    Left = 100
    Top = 26
    Width = 121
    Height = 21
    MaxLength = 20
    PasswordChar = '*'
    TabOrder = 0
    OnChange = txtOldChange
  end
  object grpPicture: TGroupBox
    Left = 8
    Top = 52
    Width = 200
    Height = 75
    Caption = 'Plaatje'
    Color = clBlack
    TabOrder = 1
    object radioDefault: TRadioButton
      Left = 8
      Top = 16
      Width = 150
      Height = 17
      Caption = '&Standaard plaatje'
      Checked = True
      TabOrder = 0
      OnClick = radioClick
    end
    object radioOwn: TRadioButton
      Left = 8
      Top = 34
      Width = 150
      Height = 17
      Caption = '&Eigen plaatje'
      TabOrder = 1
      OnClick = radioClick
    end
    object txtPath: TEdit
      Left = 8
      Top = 52
      Width = 150
      Height = 21
      Color = clBlack
      Enabled = False
      ReadOnly = True
      TabOrder = 2
    end
  end
  object butOK: TButton
    Left = 140
    Top = 130
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 3
    OnClick = butOKClick
  end
  object butCancel: TButton
    Left = 220
    Top = 130
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 4
    OnClick = butCancelClick
  end
  object butSelect: TButton
    Left = 220
    Top = 60
    Width = 75
    Height = 25
    Caption = 'Selec&teer'
    TabOrder = 2
    OnClick = butSelectClick
  end
  object dlgOpen: TOpenDialog
    DefaultExt = 'bmp'
    Filter = 'Bitmap Files (*.bmp)|*.bmp'
    Options = [ofHideReadOnly, ofFileMustExist]
    Left = 260
    Top = 8
  end
end
)";

// Form class named by the root object of the text. The reader binds each OnXxx name in the text to
// a method through Handlers. Each handler appends a line to Log so the tests can compare the order
// of events, and the public fields below let a test steer what the handlers do.
class TfrmDialog : public TForm {
public:
    KV_CLASS_NAME(TfrmDialog)
    using TForm::TForm;

    void FormCloseQuery(TObject*, bool& canClose) { canClose = AllowClose; }
    // Logs the virtual key code, e.g. "form key 65" for 'A', with " alt" when Alt is held. Setting
    // key to 0 when it equals ConsumedKey stops the key before the focused control sees it.
    void FormKeyDown(TObject*, std::uint16_t& key, TShiftState shift)
    {
        Log.push_back("form key " + std::to_string(key) + (shift & ssAlt ? " alt" : ""));
        if (key == ConsumedKey)
            key = 0;
    }
    void txtOldChange(TObject* sender) { Log.push_back("change " + static_cast<TEdit*>(sender)->Text()); }
    void radioClick(TObject* sender) { Log.push_back("radio " + static_cast<TComponent*>(sender)->Name()); }
    // Logs the modal result as this handler finds it. Because butOK has ModalResult = 1, the
    // result is already set, so the log reads "ok sees 1". A non-mrNone OkResult then overwrites
    // it.
    void butOKClick(TObject*)
    {
        Log.push_back("ok sees " + std::to_string(ModalResult()));
        if (OkResult != mrNone)
            SetModalResult(OkResult);
    }
    void butCancelClick(TObject*) { Log.push_back("cancel"); }
    // Throwing here shows how an exception escaping an event handler is reported.
    void butSelectClick(TObject*)
    {
        Log.push_back("select");
        if (!SelectError.empty())
            throw EIniFileException(SelectError);
    }

    // Built once. The names must match the strings after "On... =" in DialogText, or the reader
    // cannot bind them.
    const THandlerTable& Handlers() const override
    {
        static const THandlerTable table = THandlerTable()
                                               .Add("FormCloseQuery", &TfrmDialog::FormCloseQuery)
                                               .Add("FormKeyDown", &TfrmDialog::FormKeyDown)
                                               .Add("txtOldChange", &TfrmDialog::txtOldChange)
                                               .Add("radioClick", &TfrmDialog::radioClick)
                                               .Add("butOKClick", &TfrmDialog::butOKClick)
                                               .Add("butCancelClick", &TfrmDialog::butCancelClick)
                                               .Add("butSelectClick", &TfrmDialog::butSelectClick);
        return table;
    }

    // Throws when no owned component has that name or it is not a C, so a mistyped name fails the
    // test instead of dereferencing null.
    template <class C>
    C& Get(const std::string& name)
    {
        auto* c = dynamic_cast<C*>(FindComponent(name));
        if (!c)
            throw std::runtime_error("no " + name);
        return *c;
    }

    std::vector<std::string> Log;
    bool AllowClose = true;
    // Until a test assigns it, no key the tests send is consumed.
    std::uint16_t ConsumedKey = 0xFFFF;
    TModalResult OkResult = mrNone;
    std::string SelectError;
};

class DialogTest : public ::testing::Test {
protected:
    // The UI classes must be registered before reading, so the reader can create each TLabel,
    // TEdit and the rest by the class name in the text. The dialog is built with new rather than
    // through CreateForm.
    DialogTest()
    {
        RegisterUiClasses(classes);
        app.SetTitle("Kolvane Screen Saver");
        app.CreateForm(main);
        form = new TfrmDialog(&app);
        TFormReader(classes).Read(DialogText, *form);
    }

    // ActiveControl can be null, for instance after the focused control is deleted; FocusedName
    // then gives "none".
    TWinControl* Focused() const { return form->ActiveControl(); }
    std::string FocusedName() const { return Focused() ? Focused()->Name() : "none"; }

    HeadlessBackend backend;
    TApplication app{backend};
    TClassRegistry classes;
    TForm* main = nullptr;
    TfrmDialog* form = nullptr;
};
} // namespace

TEST_F(DialogTest, LoadsShowsAndWritesBackByteForByte)
{
    // Written back before Show, so the output reflects only what was read.
    EXPECT_EQ(TFormWriter().Write(*form), DialogText);
    // Show places the form by Position. With ClientWidth 300 and ClientHeight 160 on a 1024 x 768
    // screen, the left is (1024-300)/2 = 362 and the top is (768-160)/2 = 304, which gives the
    // bounds checked at the end.
    form->Show();
    // The controls are the backend's widgets: the surface holds the colour.
    EXPECT_EQ(form->Surface().Pixel(110, 30), clBlack);

    EXPECT_EQ(form->Get<TEdit>("txtOld").PasswordChar(), '*');
    EXPECT_EQ(form->Get<TLabel>("lblOld").FocusControl(), &form->Get<TEdit>("txtOld"));
    // txtPath is nested inside grpPicture in the text, so the reader makes the box its parent.
    EXPECT_EQ(form->Get<TEdit>("txtPath").Parent(), &form->Get<TGroupBox>("grpPicture"));
    EXPECT_EQ(form->Get<TOpenDialog>("dlgOpen").Options(), ofHideReadOnly | ofFileMustExist);
    EXPECT_TRUE(form->Get<TRadioButton>("radioDefault").Checked());
    EXPECT_TRUE(form->Log.empty()) << "reading the stored state runs no handler";
    // Controls without a font of their own use the form's.
    EXPECT_EQ(form->Get<TEdit>("txtPath").Font().Name(), "Arial");
    // lblTitle has ParentFont = False, so it keeps its own bold style instead of the form's empty
    // one.
    EXPECT_EQ(form->Get<TLabel>("lblTitle").Font().Style(), fsBold);
    // Centred on the 1024 x 768 screen.
    EXPECT_EQ(form->BoundsRect(), Rect(362, 304, 662, 464));
}

TEST_F(DialogTest, FocusStartsFirstInTabOrderAndTabSkipsWhatCannotTakeIt)
{
    form->Show();
    std::vector<std::string> visited{FocusedName()};
    // Six Tabs from txtOld visit each of the six stops once and wrap back to txtOld.
    for (int i = 0; i < 6; ++i) {
        backend.KeyDown(*form, VK_TAB);
        visited.push_back(FocusedName());
    }
    // The group box is no tab stop but leads to its children; the disabled
    // path edit is skipped; butSelect has TabOrder 2 among the form's own.
    EXPECT_EQ(visited, (std::vector<std::string>{"txtOld", "radioDefault", "radioOwn", "butSelect", "butOK",
                                                 "butCancel", "txtOld"}));
    // Shift+Tab from txtOld goes backwards and wraps to the last stop.
    backend.KeyDown(*form, VK_TAB, ssShift);
    EXPECT_EQ(FocusedName(), "butCancel");

    // The focused control disabled: the focus moves on.
    form->Get<TButton>("butCancel").SetEnabled(false);
    // The next stop after butCancel wraps round to txtOld.
    EXPECT_EQ(FocusedName(), "txtOld");
    // A disabled button and a label, which cannot take the focus, are both refused.
    EXPECT_THROW(form->SetActiveControl(&form->Get<TButton>("butCancel")), EInvalidOperation);
    EXPECT_THROW(form->SetActiveControl(&form->Get<TLabel>("lblOld")), EInvalidOperation);
    // A focused control that goes leaves no focus behind.
    delete &form->Get<TEdit>("txtOld");
    EXPECT_EQ(Focused(), nullptr);
}

TEST_F(DialogTest, KeyPreviewSeesEachKeyBeforeTheFocusedControl)
{
    form->Show();
    // Each character arrives as a key. The preview logs it first, then the edit takes it and fires
    // OnChange, which gives the alternating log.
    backend.Type(*form, "ab");
    EXPECT_EQ(form->Log, (std::vector<std::string>{"form key 65", "change a", "form key 66", "change ab"}));
    EXPECT_EQ(form->Get<TEdit>("txtOld").Text(), "ab");

    // A key the preview consumes goes no further: no Tab.
    form->ConsumedKey = VK_TAB;
    // The preview sets the key to 0, so Tab never reaches focus handling. Backspace is not
    // consumed and still turns "ab" into "a".
    backend.KeyDown(*form, VK_TAB);
    EXPECT_EQ(FocusedName(), "txtOld");
    backend.KeyDown(*form, VK_BACK);
    EXPECT_EQ(form->Get<TEdit>("txtOld").Text(), "a");
}

TEST_F(DialogTest, EnterClicksTheDefaultButtonUnlessAButtonHasTheFocus)
{
    struct Case {
        const char* focus;
        std::uint16_t key;
        const char* disabled;
        std::vector<std::string> log;
        TModalResult result;
    };
    // Enter clicks butOK (Default) unless a button has the focus, in which case that button is
    // clicked. Escape clicks butCancel (Cancel) wherever the focus is. With butOK disabled, Enter
    // clicks nothing. Space clicks the focused button. The result comes from each button's
    // ModalResult: 1 for OK, 2 for Cancel, and none for butSelect.
    const Case cases[] = {
        {"txtOld", VK_RETURN, nullptr, {"form key 13", "ok sees 1"}, mrOk},
        {"butCancel", VK_RETURN, nullptr, {"form key 13", "cancel"}, mrCancel},
        {"butSelect", VK_RETURN, nullptr, {"form key 13", "select"}, mrNone},
        {"txtOld", VK_ESCAPE, nullptr, {"form key 27", "cancel"}, mrCancel},
        {"butOK", VK_ESCAPE, nullptr, {"form key 27", "cancel"}, mrCancel},
        {"txtOld", VK_RETURN, "butOK", {"form key 13"}, mrNone},
        {"butSelect", VK_SPACE, nullptr, {"form key 32", "select"}, mrNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + " key " + std::to_string(c.key));
        // Each case starts from a freshly shown form with butOK enabled again, since a previous
        // case may have disabled it. The modal result and the log are then cleared, so only this
        // key's effects are checked.
        form->Hide();
        form->Get<TButton>("butOK").SetEnabled(true);
        form->Show();
        if (c.disabled)
            form->Get<TButton>(c.disabled).SetEnabled(false);
        form->SetActiveControl(&form->Get<TWinControl>(c.focus));
        form->SetModalResult(mrNone);
        form->Log.clear();
        backend.KeyDown(*form, c.key);
        EXPECT_EQ(form->Log, c.log);
        EXPECT_EQ(form->ModalResult(), c.result);
    }
}

TEST_F(DialogTest, AltAndAnAcceleratorClickOrFocusItsControl)
{
    form->Show();
    // This Tab is the "form key 9" at the head of the log.
    backend.KeyDown(*form, VK_TAB); // away from txtOld
    // Alt+O matches the & in '&Oude Password:' on a label, which cannot take the focus, so its
    // FocusControl gets it. Alt+E matches '&Eigen plaatje', which focuses and clicks that radio
    // button and unchecks its sibling in the same box. Alt+T matches 'Selec&teer'. In the log, 79,
    // 69, 84 and 81 are 'O', 'E', 'T' and 'Q'.
    backend.KeyDown(*form, 'O', ssAlt);
    EXPECT_EQ(FocusedName(), "txtOld"); // through the label's FocusControl
    backend.KeyDown(*form, 'E', ssAlt);
    EXPECT_EQ(FocusedName(), "radioOwn");
    EXPECT_TRUE(form->Get<TRadioButton>("radioOwn").Checked());
    EXPECT_FALSE(form->Get<TRadioButton>("radioDefault").Checked());
    backend.KeyDown(*form, 'T', ssAlt);
    form->Get<TButton>("butSelect").SetEnabled(false);
    // The preview still logs a key that no control acts on.
    backend.KeyDown(*form, 'T', ssAlt); // disabled: nothing
    backend.KeyDown(*form, 'Q', ssAlt); // no such accelerator
    EXPECT_EQ(form->Log, (std::vector<std::string>{"form key 9", "form key 79 alt", "form key 69 alt", "radio radioOwn",
                                                   "form key 84 alt", "select", "form key 84 alt", "form key 81 alt"}));
}

TEST_F(DialogTest, AButtonsModalResultIsSetBeforeItsHandlerWhichHasTheLastWord)
{
    // The queued script runs inside the modal loop. Clicking butOK sets mrOk through its
    // ModalResult property, and that ends the loop.
    backend.QueueModalScript([&](TForm& f) { backend.Click(f, "butOK"); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    // In the second round butOKClick still sees 1, then replaces it with mrRetry, which is what
    // ShowModal returns.
    form->OkResult = mrRetry;
    // Enter reaches butOK as the default button, after the preview logs key 13.
    backend.QueueModalScript([&](TForm& f) { backend.KeyDown(f, VK_RETURN); });
    EXPECT_EQ(form->ShowModal(), mrRetry);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"ok sees 1", "form key 13", "ok sees 1"}));
    EXPECT_FALSE(form->Visible());
}

TEST_F(DialogTest, ARefusedCloseKeepsTheDialogOpen)
{
    form->AllowClose = false;
    backend.QueueModalScript([&](TForm& f) {
        // Escape clicks butCancel, but FormCloseQuery refuses, so the loop goes on with the result
        // still mrNone. Once closing is allowed, Close ends the loop, and ShowModal returns
        // mrCancel.
        backend.KeyDown(f, VK_ESCAPE);
        EXPECT_FALSE(f.ModalDone());
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.Visible());
        form->AllowClose = true;
        f.Close();
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);

    // Shown modelessly the same: a refused close leaves it shown.
    form->AllowClose = false;
    form->Show();
    form->Close();
    EXPECT_TRUE(form->Visible());
}

TEST_F(DialogTest, WhileADialogIsModalNoOtherFormTakesInput)
{
    main->Show();
    int mainKeys = 0;
    main->OnKeyDown = TKeyEvent([&](TObject*, std::uint16_t&, TShiftState) { ++mainKeys; });
    backend.QueueModalScript([&](TForm& f) {
        // While the dialog is modal, input to main is refused (false) and its OnKeyDown does not
        // run. After the loop the same key is accepted and counted.
        EXPECT_FALSE(backend.KeyDown(*main, 'A'));
        EXPECT_FALSE(backend.MouseDown(*main, 1, 1));
        EXPECT_TRUE(backend.Click(f, "butCancel"));
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(mainKeys, 0);
    EXPECT_TRUE(backend.KeyDown(*main, 'A'));
    EXPECT_EQ(mainKeys, 1);
}

TEST_F(DialogTest, ClickingByNameReachesOnlyWhatAUserCouldReach)
{
    EXPECT_FALSE(backend.Click(*form, "butSelect")); // not shown
    form->Show();
    EXPECT_FALSE(backend.Click(*form, "txtPath"));   // disabled
    EXPECT_FALSE(backend.Click(*form, "dlgOpen"));   // not a control
    EXPECT_FALSE(backend.Click(*form, "butNothing"));
    // Disabling the box makes its children unreachable as well.
    form->Get<TGroupBox>("grpPicture").SetEnabled(false);
    EXPECT_FALSE(backend.Click(*form, "radioOwn")); // inside a disabled box
    // A successful click also moves the focus to the button and runs its handler once.
    EXPECT_TRUE(backend.Click(*form, "butSelect"));
    EXPECT_EQ(FocusedName(), "butSelect");
    EXPECT_EQ(form->Log, std::vector<std::string>{"select"});
}

TEST_F(DialogTest, AnErrorInAHandlerIsReportedAndTheDialogGoesOn)
{
    form->Show();
    form->SelectError = "Unable to write to /home/x/.config/kolvane/kolvane.txt";
    // The click still returns true although the handler threw. The exception becomes one error box
    // captioned with the application title, and the form stays shown.
    EXPECT_TRUE(backend.Click(*form, "butSelect"));
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].Text, form->SelectError);
    EXPECT_EQ(backend.MessageBoxes()[0].Caption, "Kolvane Screen Saver");
    EXPECT_EQ(backend.MessageBoxes()[0].Icon(), MB_ICONERROR);
    EXPECT_TRUE(form->Visible());

    // The next event is handled as usual; an application handler takes the
    // report over.
    std::string reported;
    // Once OnException is set, it receives the exception and no further box is added.
    app.OnException = TExceptionEvent([&](TObject*, const std::exception& e) { reported = e.what(); });
    // Alt+T clicks butSelect, which throws again.
    backend.KeyDown(*form, 'T', ssAlt);
    EXPECT_EQ(reported, form->SelectError);
    EXPECT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"select", "form key 84 alt", "select"}));
}

TEST_F(DialogTest, TheBackendHearsOfEachChangeAndEachEnd)
{
    form->Show();
    // Cleared so that only the events below are compared.
    backend.ClearControlEvents();
    auto& old = form->Get<TEdit>("txtOld");
    old.SetText("x");
    old.SetText("x"); // no change
    form->Get<TButton>("butOK").SetEnabled(false);
    // The font change then reports the box's children (radioDefault, radioOwn, txtPath) before the
    // box itself. This is why radioDefault appears twice.
    backend.KeyDown(*form, VK_TAB); // focus: the old and the new control
    form->Get<TGroupBox>("grpPicture").Font().SetStyle(fsItalic);
    // The box's children follow its font.
    EXPECT_EQ(backend.ControlEvents(),
              (std::vector<std::string>{"changed txtOld", "changed butOK", "changed txtOld", "changed radioDefault",
                                        "changed radioDefault", "changed radioOwn", "changed txtPath",
                                        "changed grpPicture"}));
    // Each caption change counts as one form change.
    const int formChanges = backend.FormChanges(*form);
    form->SetCaption("Verander Password");
    EXPECT_EQ(backend.FormChanges(*form), formChanges + 1);

    backend.ClearControlEvents();
    // Deleting the form destroys its ten controls: lblTitle, lblOld, txtOld, grpPicture,
    // radioDefault, radioOwn, txtPath, butOK, butCancel and butSelect. dlgOpen is not a control
    // and reports no destruction.
    delete form;
    const auto& events = backend.ControlEvents();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("destroyed"); }),
              10);
}
