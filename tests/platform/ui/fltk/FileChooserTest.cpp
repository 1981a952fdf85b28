/*
 * Checks the chooser helpers and the open-file dialog. Two plain tests compare the results of
 * FltkFilter and WithDefaultExtension with expected strings. The fixture makes a temporary
 * directory holding two files, plus a form. It then drives the real dialog through Answer. Answer
 * runs a timer inside the dialog's modal loop, and that timer presses one queued key in each newly
 * shown window with the given title. The dialog test depends on the order of those windows: the
 * chooser, a message box for a missing file, then the chooser again.
 */
#include "platform/ui/fltk/FileChooser.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "tests/platform/ui/fltk/FltkFixture.h"

namespace {
struct FilterCase {
    const char* Filter;
    const char* Pattern;
};
} // namespace

TEST(FileChooserTest, FilterBecomesTheChoosersPattern)
{
    // Each row pairs a filter with the pattern expected. A label that already names its mask stays
    // alone. Several masks of one entry become a braced list. Entries join with a tab, and *.*
    // appears as *. A blank label takes the mask as its label. An entry without a mask yields
    // nothing.
    const FilterCase cases[] = {
        {"Bitmap Files (*.bmp)|*.bmp", "Bitmap Files (*.bmp)"},
        {"Bitmaps|*.bmp;*.dib", "Bitmaps ({*.bmp,*.dib})"},
        {"Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*", "Bitmap Files (*.bmp)\tAll Files (*)"},
        {"|*.txt", "*.txt (*.txt)"},
        {"", ""},
        {"No masks", ""},
        {"Empty|", ""},
    };
    // Streaming the filter names the failing row in the failure message.
    for (const FilterCase& c : cases)
        EXPECT_EQ(FltkFilter(c.Filter), c.Pattern) << c.Filter;
}

TEST(FileChooserTest, DefaultExtensionGoesOnlyOnANameWithoutOne)
{
    EXPECT_EQ(WithDefaultExtension("/home/u/logo", "bmp"), "/home/u/logo.bmp");
    // An extension already present counts whatever its case, so .BMP is kept.
    EXPECT_EQ(WithDefaultExtension("/home/u/logo.BMP", "bmp"), "/home/u/logo.BMP");
    // A dot in a directory name is no extension; only the last path component is checked.
    EXPECT_EQ(WithDefaultExtension("/home/u.d/logo", "bmp"), "/home/u.d/logo.bmp");
    EXPECT_EQ(WithDefaultExtension("/home/u/logo", ""), "/home/u/logo");
    // A path ending in a slash has no name to extend and comes back unchanged.
    EXPECT_EQ(WithDefaultExtension("/home/u/", "bmp"), "/home/u/");
}

namespace {
class FileDialogTest : public FltkTest {
protected:
    FileDialogTest()
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/kolvane-chooser-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        // The temporary stream closes at the end of the statement, so the file exists on disk
        // before any dialog opens.
        std::ofstream(dir + "/logo.bmp") << "BM";
        std::ofstream(dir + "/notes.txt") << "x";
        app.CreateForm(form);
    }
    ~FileDialogTest() override
    {
        // Both files go first because rmdir only removes an empty directory.
        std::remove((dir + "/logo.bmp").c_str());
        std::remove((dir + "/notes.txt").c_str());
        rmdir(dir.c_str());
    }

    // Presses one key in each window titled Title as it comes up (the
    // chooser, then any message box, then the chooser again), from a timer
    // that ticks inside their loops.
    std::optional<std::string> Answer(const TOpenDialogOptions& options, std::vector<std::string> keys)
    {
        // last holds the window already answered, so a window that stays mapped across ticks gets
        // only one key.
        unsigned long last = 0;
        int ticks = 0;
        TTimer timer(form);
        timer.SetInterval(20);
        timer.SetOnTimer(TNotifyEvent([&](TObject*) {
            if (++ticks > GiveUpTicks)
                client.Key("Escape");
            const unsigned long w = client.FindTitled(options.Title);
            // A viewable id that differs from last marks the next window; once every key is used,
            // later windows are left alone.
            if (!w || w == last || !client.Viewable(w) || keys.empty())
                return;
            last = w;
            client.Key(keys.front());
            keys.erase(keys.begin());
        }));
        // Blocks in the dialog's loop while the timer fires; a key left over means its window
        // never came.
        auto chosen = Backend().OpenFileDialog(options);
        EXPECT_TRUE(keys.empty());
        return chosen;
    }

    std::string dir;
    TForm* form = nullptr;
};
} // namespace

TEST_F(FileDialogTest, StartNameGetsTheDefaultExtensionAndMustExist)
{
    TOpenDialogOptions options;
    options.Title = "Choose Picture";
    options.Filter = "Bitmap Files (*.bmp)|*.bmp";
    options.DefaultExt = "bmp";
    options.InitialDir = dir;
    options.FileMustExist = true;
    options.FileName = "logo";
    // logo gains .bmp from DefaultExt and that file exists, so Return accepts it.
    EXPECT_EQ(Answer(options, {"Return"}), dir + "/logo.bmp");

    // A missing file: the message box says so, the chooser comes back, and
    // Esc there cancels.
    options.FileName = "missing";
    EXPECT_EQ(Answer(options, {"Return", "Return", "Escape"}), std::nullopt);

    options.FileMustExist = false;
    // Without FileMustExist, the extended name comes back even though no such file exists.
    EXPECT_EQ(Answer(options, {"Return"}), dir + "/missing.bmp");
}
