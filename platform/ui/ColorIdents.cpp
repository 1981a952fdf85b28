/*
 * Builds, once and on first call, the table that maps colour constant names to their values for
 * colour properties in form files. Colours not listed have no name here.
 */
#include "platform/ui/ColorIdents.h"

#include "platform/graphics/Color.h"

const TIdentMap& ColorIdents()
{
    static const TIdentMap map{
        {"clBlack", clBlack},     {"clMaroon", clMaroon}, {"clGreen", clGreen},   {"clOlive", clOlive},
        {"clNavy", clNavy},       {"clPurple", clPurple}, {"clTeal", clTeal},     {"clGray", clGray},
        {"clSilver", clSilver},   {"clRed", clRed},       {"clLime", clLime},     {"clYellow", clYellow},
        {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},   {"clWhite", clWhite},
        {"clWindow", clWindow},   {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},
    };
    return map;
}
