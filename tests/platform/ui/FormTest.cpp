/*
 * Exercises TForm on the headless backend: painting and erasing, which areas are presented, mouse
 * routing, layout of aligned controls, closing and modal loops, child ownership, refused resizes,
 * loading a stored visible state, and the notices the backend receives about window changes. The
 * fixture creates a 20x10 blue form through the application, and because it is the first form
 * created it becomes the main form.
 */
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

#include "platform/classes/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace {
class FormTest : public ::testing::Test {
protected:
    FormTest()
    {
        // CreateForm constructs the form and stores it in `form`; being the first, it becomes
        // app.MainForm().
        app.CreateForm(form);
        form->SetBounds(0, 0, 20, 10);
        form->SetColor(clBlue);
    }

    HeadlessBackend backend;
    TApplication app{backend};
    TForm* form = nullptr;
};
} // namespace

TEST_F(FormTest, RepaintErasesWithColourUnlessTheEraseMessageIsAnswered)
{
    form->Show();
    // Showing the form paints all of it in its colour and presents the whole client rectangle
    // once.
    EXPECT_EQ(form->Surface().Pixel(19, 9), clBlue);
    EXPECT_EQ(backend.TakePresented(*form), std::vector<TRect>{Rect(0, 0, 20, 10)});

    int erases = 0;
    // A nonzero Result for WM_ERASEBKGND marks the background as already erased, so the switch to
    // red never reaches the surface.
    form->RegisterMessageHandler(WM_ERASEBKGND, [&](TMessage& m) {
        ++erases;
        m.Result = 1;
    });
    form->SetColor(clRed);
    // SetColor only invalidates the form; the erase and paint happen during Flush.
    backend.Flush();
    EXPECT_EQ(erases, 1);
    EXPECT_EQ(form->Surface().Pixel(19, 9), clBlue);
    // Perform returns 0 for a screen-saver system command.
    EXPECT_EQ(form->Perform(WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
}

TEST_F(FormTest, RepaintsOnlyTheInvalidAreaAndReportsWhatChanged)
{
    form->Show();
    // Taking the presented list here empties it, so the next check sees only the repaint.
    backend.TakePresented(*form);
    int paints = 0;
    form->OnPaint = TNotifyEvent([&](TObject*) {
        ++paints;
        form->Canvas().SetPixels(0, 0, clWhite); // outside the clip: ignored
        form->Canvas().SetPixels(5, 5, clWhite);
    });
    form->InvalidateRect(Rect(4, 4, 8, 8));
    form->InvalidateRect(Rect(30, 30, 40, 40)); // off the form
    // Both invalidations lead to one paint; the rectangle off the form adds nothing, so only 4,4
    // to 8,8 is presented.
    backend.Flush();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(form->Surface().Pixel(5, 5), clWhite);
    EXPECT_EQ(form->Surface().Pixel(0, 0), clBlue);
    EXPECT_EQ(backend.TakePresented(*form), std::vector<TRect>{Rect(4, 4, 8, 8)});

    // Drawing outside a repaint is shown where it is reported.
    form->Canvas().SetPixels(1, 1, clRed);
    // MarkChanged presents drawing made outside OnPaint; Flush then shows it without running
    // OnPaint again.
    form->MarkChanged(Rect(1, 1, 2, 2));
    // A rectangle entirely off the form is dropped.
    form->MarkChanged(Rect(-5, -5, -1, -1));
    backend.Flush();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(backend.TakePresented(*form), std::vector<TRect>{Rect(1, 1, 2, 2)});
}

TEST_F(FormTest, MouseGoesToTheTopmostControlUnderIt)
{
    std::vector<std::string> log;
    auto* back = new TImage(form);
    back->SetParent(form);
    back->SetAlign(TAlign::alClient);
    auto* front = new TImage(form);
    front->SetParent(form);
    front->SetBounds(10, 2, 5, 5);
    back->OnMouseDown = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int x, int y) {
        log.push_back("back " + std::to_string(x) + "," + std::to_string(y));
    });
    front->OnMouseMove = TMouseMoveEvent([&](TObject*, TShiftState, int x, int y) {
        log.push_back("front " + std::to_string(x) + "," + std::to_string(y));
    });
    EXPECT_EQ(back->BoundsRect(), Rect(0, 0, 20, 10));
    EXPECT_FALSE(backend.MouseDown(*form, 3, 4)); // a hidden form takes no input
    form->Show();
    // Handlers get control-relative coordinates: back sits at 0,0, so 3,4 stays 3,4, while front
    // at 10,2 turns the move to 12,3 into 2,1.
    backend.MouseDown(*form, 3, 4);
    backend.MouseMove(*form, 12, 3);
    front->SetEnabled(false);
    // A disabled control lets the click fall through to the control beneath it.
    backend.MouseDown(*form, 12, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"back 3,4", "front 2,1", "back 12,3"}));

    // The client-aligned control follows the form's new size.
    form->SetBounds(0, 0, 30, 12);
    EXPECT_EQ(back->BoundsRect(), Rect(0, 0, 30, 12));
}

TEST_F(FormTest, AlignedControlsShareTheClientArea)
{
    // The size is set before Align and Parent, so each aligned control keeps its size in its free
    // direction.
    auto make = [&](TAlign align, int size) {
        auto* c = new TImage(form);
        c->SetBounds(0, 0, size, size);
        c->SetAlign(align);
        c->SetParent(form);
        return c;
    };
    auto* top = make(TAlign::alTop, 2);
    auto* left = make(TAlign::alLeft, 3);
    auto* bottom = make(TAlign::alBottom, 1);
    auto* client = make(TAlign::alClient, 0);
    auto* right = make(TAlign::alRight, 4);
    // Layout goes by alignment kind, not by creation order: top and bottom take the full width,
    // left and right share the rows left over (2 to 9), and the client control takes what remains,
    // 3 to 16, even though right was added after it.
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 20, 2));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 9, 20, 10));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 2, 3, 9));
    EXPECT_EQ(right->BoundsRect(), Rect(16, 2, 20, 9));
    EXPECT_EQ(client->BoundsRect(), Rect(3, 2, 16, 9));
    top->SetVisible(false);
    // Hiding the top control returns its rows to the controls below, so the client area now starts
    // at 0.
    EXPECT_EQ(client->BoundsRect(), Rect(3, 0, 16, 9));
}

TEST_F(FormTest, ClosingAsksFirstAndEndsTheApplicationForTheMainForm)
{
    auto* second = new TForm(&app);
    app.Run(); // shows the main form; the headless loop returns at once
    ASSERT_EQ(app.MainForm(), form);
    EXPECT_TRUE(form->Visible());

    bool allow = false;
    // The OnCloseQuery handler can veto Close by leaving canClose false, and then the application
    // keeps running.
    form->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool& canClose) { canClose = allow; });
    form->Close();
    EXPECT_FALSE(app.Terminated());
    allow = true;
    form->Close();
    // Closing the main form once it is allowed terminates the application.
    EXPECT_TRUE(app.Terminated());

    second->Show();
    second->Close();
    // Closing a form other than the main form only hides it.
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(backend.ShownForms(), std::vector<TForm*>{form});

    // The script runs inside the modal loop; closing a modal form there ends it with mrCancel.
    backend.QueueModalScript([](TForm& f) { f.Close(); });
    EXPECT_EQ(second->ShowModal(), mrCancel);
    second->Show();
    // ShowModal on a form that is already visible throws EInvalidOperation.
    EXPECT_THROW(second->ShowModal(), EInvalidOperation);
}

TEST_F(FormTest, ChildControlsAreFreedWithTheFormAndLeaveTheirParent)
{
    auto* image = new TImage(form);
    image->SetParent(form);
    auto* foreign = new TImage(&app); // owned elsewhere, shown on the form
    foreign->SetParent(form);
    EXPECT_EQ(form->ControlCount(), 2);
    // Deleting a child control removes it from its parent's control list.
    delete image;
    EXPECT_EQ(form->ControlCount(), 1);
    delete form;
    // Deleting the form frees the controls it owns and detaches a control owned elsewhere, leaving
    // that control alive with no parent.
    EXPECT_EQ(foreign->Parent(), nullptr);
}

TEST_F(FormTest, ARefusedSizeLeavesTheFormAsItWas)
{
    // A width beyond TBitmap::MaxDimension throws EOutOfResources, and neither the bounds nor the
    // surface change.
    EXPECT_THROW(form->SetBounds(0, 0, TBitmap::MaxDimension + 1, 10), EOutOfResources);
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(form->Surface().Width(), 20);
}

TEST_F(FormTest, AFormStoredVisibleAppearsOnItsFirstShow)
{
    auto* stored = new TForm(&app);
    int shows = 0;
    stored->OnShow = TNotifyEvent([&](TObject*) { ++shows; });
    // Between BeginLoading and Loaded, SetVisible(true) only records the state and shows nothing.
    stored->BeginLoading();
    stored->SetVisible(true);
    stored->Loaded();
    EXPECT_TRUE(backend.ShownForms().empty());
    // The first Show displays the stored form and fires OnShow; a second Show of a visible form
    // fires nothing.
    stored->Show();
    EXPECT_EQ(backend.ShownForms(), std::vector<TForm*>{stored});
    EXPECT_EQ(shows, 1);
    stored->Show();
    EXPECT_EQ(shows, 1);
}

namespace {
// A form whose destroy handler reads a member of its own class, which is
// gone once ~TForm runs.
class TfrmRemembers : public TForm {
public:
    KV_CLASS_NAME(TfrmRemembers)
    TfrmRemembers(TComponent* owner, std::vector<std::string>& log, std::string name)
        : TForm(owner), log_(log), name_(std::move(name))
    {
        // The handler reads name_ and ClassName, so it only logs correctly if OnDestroy runs
        // before the derived part is torn down.
        OnDestroy = TNotifyEvent([this](TObject*) { log_.push_back(name_ + " " + ClassName()); });
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};
} // namespace

TEST(FormLifetimeTest, OnDestroyRunsOnceWhileTheFormIsStillWhole)
{
    std::vector<std::string> log;
    {
        HeadlessBackend backend;
        TApplication app(backend);
        auto* outer = new TfrmRemembers(&app, log, "outer");
        new TfrmRemembers(outer, log, "inner"); // a form owned by a form
        auto* alone = new TfrmRemembers(nullptr, log, "alone");
        // Calling BeforeDestruction ahead of delete still logs this form only once.
        alone->BeforeDestruction();
        delete alone;
    }
    // The form deleted by hand logs first; when the application goes, the owning form's OnDestroy
    // runs before that of the form it owns.
    EXPECT_EQ(log, (std::vector<std::string>{"alone TfrmRemembers", "outer TfrmRemembers", "inner TfrmRemembers"}));
}

TEST_F(FormTest, TheBackendHearsOfEveryChangeToTheWindow)
{
    // Once the form is shown, each of these setters must send exactly one change notice to the
    // backend.
    const std::function<void()> changes[] = {
        [&] { form->SetCaption("Instellingen"); },
        [&] { form->SetBorderStyle(TFormBorderStyle::bsDialog); },
        [&] { form->SetBorderIcons(0); },
        [&] { form->SetFormStyle(TFormStyle::fsStayOnTop); },
        [&] { form->SetPosition(TPosition::poScreenCenter); },
        [&] { form->SetColor(clBlack); },
        [&] { form->SetBounds(5, 5, 20, 10); },
        [&] { form->Font().SetStyle(fsBold); },
    };
    changes[0](); // before it shows: nothing to tell
    EXPECT_EQ(backend.FormChanges(*form), 0);
    form->Show();
    int told = backend.FormChanges(*form);
    // The loop starts at 1 because the caption was already changed before the form was shown.
    for (std::size_t i = 1; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        // Each setter raises the count by exactly one, neither zero nor two.
        EXPECT_EQ(backend.FormChanges(*form), ++told);
    }
}
