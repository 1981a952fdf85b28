#include "platform/ui/fltk/FileChooser.h"

#include <gtest/gtest.h>

namespace {
struct FilterCase {
    const char* Filter;
    const char* Pattern;
};
} // namespace

TEST(FileChooserTest, FilterBecomesTheChoosersPattern)
{
    const FilterCase cases[] = {
        {"Bitmap Files (*.bmp)|*.bmp", "Bitmap Files (*.bmp)"},
        {"Bitmaps|*.bmp;*.dib", "Bitmaps ({*.bmp,*.dib})"},
        {"Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*", "Bitmap Files (*.bmp)\tAll Files (*)"},
        {"|*.txt", "*.txt (*.txt)"},
        {"", ""},
        {"No masks", ""},
        {"Empty|", ""},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(FltkFilter(c.Filter), c.Pattern) << c.Filter;
}

TEST(FileChooserTest, DefaultExtensionGoesOnlyOnANameWithoutOne)
{
    EXPECT_EQ(WithDefaultExtension("/home/u/logo", "bmp"), "/home/u/logo.bmp");
    EXPECT_EQ(WithDefaultExtension("/home/u/logo.BMP", "bmp"), "/home/u/logo.BMP");
    EXPECT_EQ(WithDefaultExtension("/home/u.d/logo", "bmp"), "/home/u.d/logo.bmp");
    EXPECT_EQ(WithDefaultExtension("/home/u/logo", ""), "/home/u/logo");
    EXPECT_EQ(WithDefaultExtension("/home/u/", "bmp"), "/home/u/");
}
