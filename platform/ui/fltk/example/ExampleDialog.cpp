// Shows a dialog form read from a form file on the X display $DISPLAY names:
// a centred, fixed-size window whose surface the backend presents, a timer
// moving a square across it, Enter for a message box and Esc to close.
//
//     example-dialog [FORM-FILE]
#include <cstdio>
#include <exception>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/HandlerTable.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/SmallFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/fltk/FltkBackend.h"

namespace {
constexpr int Square = 24;

class TfrmExample : public TForm {
public:
    KV_CLASS_NAME(TfrmExample)
    using TForm::TForm;

    void FormCreate(TObject*) { Application->SetTitle(Caption()); }

    void FormPaint(TObject*)
    {
        TCanvas& canvas = Canvas();
        canvas.Brush().SetColor(clNavy);
        canvas.FillRect(Rect(0, 0, ClientWidth(), 40));
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(Rect(12, 60, ClientWidth() - 12, ClientHeight() - 20));
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Bounds(12 + position_, 60 + (ClientHeight() - 80 - Square) / 2, Square, Square));
    }

    void FormKeyDown(TObject*, std::uint16_t& key, TShiftState)
    {
        if (key == 27)
            Close();
        else if (key == 13)
            Application->MessageBox("The backend shows this box; Enter or Esc closes it.", Caption(),
                                    MB_OK | MB_ICONINFORMATION);
    }

    void tmrMoveTimer(TObject*)
    {
        const int room = ClientWidth() - 24 - Square;
        position_ = (position_ + 4) % (room > 0 ? room : 1);
        InvalidateRect(Rect(12, 60, ClientWidth() - 12, ClientHeight() - 20));
    }

    const THandlerTable& Handlers() const override
    {
        static const THandlerTable table = THandlerTable()
                                               .Add("FormCreate", &TfrmExample::FormCreate)
                                               .Add("FormPaint", &TfrmExample::FormPaint)
                                               .Add("FormKeyDown", &TfrmExample::FormKeyDown)
                                               .Add("tmrMoveTimer", &TfrmExample::tmrMoveTimer);
        return table;
    }

private:
    int position_ = 0;
};
} // namespace

int main(int argc, char** argv)
{
    const std::string formFile = argc > 1 ? argv[1] : KV_EXAMPLE_FORM;
    try {
        std::string text;
        if (TSmallFile::Read(formFile, 1 << 20, text) != TSmallFileRead::sfOk) {
            std::fprintf(stderr, "example-dialog: cannot read %s\n", formFile.c_str());
            return 1;
        }
        FltkBackend backend;
        TApplication application(backend);
        TfrmExample* form = nullptr;
        application.CreateForm(form);
        TClassRegistry classes;
        classes.Register<TTimer>();
        TFormReader(classes).Read(text, *form, formFile);
        form->DoCreate();
        application.Run();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "example-dialog: %s\n", error.what());
        return 1;
    }
}
