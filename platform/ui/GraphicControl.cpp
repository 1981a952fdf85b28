#include "platform/ui/GraphicControl.h"

#include "platform/ui/Form.h"

TCanvas* TGraphicControl::FormCanvas() const
{
    TForm* form = ParentForm();
    return form ? &form->Canvas() : nullptr;
}
