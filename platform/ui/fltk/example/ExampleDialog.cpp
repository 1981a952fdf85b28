// Shows a dialog form read from a form file on the X display $DISPLAY names:
// a centred, fixed-size window with native controls over the surface the
// backend presents, where a timer moves a square. Enter (OK) shows a message
// box with what was typed, as stars; Esc (Cancel) closes.
//
//     example-dialog [FORM-FILE]
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/HandlerTable.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/fltk/FltkBackend.h"

namespace {
constexpr int Square = 24;
constexpr std::size_t MaxFormBytes = 1 << 20;

class TfrmExample : public TForm {
public:
    KV_CLASS_NAME(TfrmExample)
    using TForm::TForm;

    void FormCreate(TObject*) { Application->SetTitle(Caption()); }

    void FormPaint(TObject*)
    {
        TCanvas& canvas = Canvas();
        canvas.Brush().SetColor(clNavy);
        canvas.FillRect(Rect(0, 0, ClientWidth(), 36));
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(Lane());
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Bounds(Lane().Left + position_, Lane().Top + 4, Square, Square));
    }

    void edtPasswordChange(TObject*) { ++changes_; }

    void btnOkClick(TObject*)
    {
        const auto* edit = static_cast<const TEdit*>(FindComponent("edtPassword"));
        Application->MessageBox("You typed " + std::string(edit->Text().size(), '*') + " (" +
                                    std::to_string(changes_) + " changes).",
                                Caption(), MB_OK | MB_ICONINFORMATION);
    }

    void btnCancelClick(TObject*) { Close(); }

    void tmrMoveTimer(TObject*)
    {
        const int room = static_cast<int>(Lane().Width()) - Square;
        position_ = (position_ + 4) % (room > 0 ? room : 1);
        InvalidateRect(Lane());
    }

    const THandlerTable& Handlers() const override
    {
        static const THandlerTable table = THandlerTable()
                                               .Add("FormCreate", &TfrmExample::FormCreate)
                                               .Add("FormPaint", &TfrmExample::FormPaint)
                                               .Add("edtPasswordChange", &TfrmExample::edtPasswordChange)
                                               .Add("btnOkClick", &TfrmExample::btnOkClick)
                                               .Add("btnCancelClick", &TfrmExample::btnCancelClick)
                                               .Add("tmrMoveTimer", &TfrmExample::tmrMoveTimer);
        return table;
    }

private:
    TRect Lane() const { return Rect(12, ClientHeight() - 40, ClientWidth() - 12, ClientHeight() - 8); }

    int position_ = 0;
    int changes_ = 0;
};
} // namespace

int main(int argc, char** argv)
{
    const std::string formFile = argc > 1 ? argv[1] : KV_EXAMPLE_FORM;
    try {
        std::ifstream in(formFile, std::ios::binary);
        std::string text(MaxFormBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (!in.eof() || text.size() > MaxFormBytes) {
            std::fprintf(stderr, "example-dialog: cannot read %s (at most %zu bytes)\n", formFile.c_str(),
                         MaxFormBytes);
            return 1;
        }
        FltkBackend backend;
        TApplication application(backend);
        TfrmExample* form = nullptr;
        application.CreateForm(form);
        TClassRegistry classes;
        RegisterUiClasses(classes);
        TFormReader(classes).Read(text, *form, formFile);
        form->DoCreate();
        application.Run();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "example-dialog: %s\n", error.what());
        return 1;
    }
}
