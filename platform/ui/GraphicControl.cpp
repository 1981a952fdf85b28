/*
 * Finds the canvas of the form a graphic control paints on.
 */
#include "platform/ui/GraphicControl.h"

#include "platform/ui/Form.h"

TCanvas* TGraphicControl::ParentFormCanvas() const
{
    TForm* form = ParentForm();
    return form ? &form->Canvas() : nullptr;
}
