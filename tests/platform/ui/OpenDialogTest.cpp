/*
 * Checks that TOpenDialog::Execute hands its settings to the backend, adds the default extension
 * to an answer without one, and keeps the previous file name when the dialog is cancelled.
 */
#include "platform/ui/OpenDialog.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/headless/HeadlessBackend.h"

TEST(OpenDialogTest, ExecuteAsksTheBackendAndKeepsTheNameOnCancel)
{
    HeadlessBackend backend;
    TApplication app(backend);
    TOpenDialog dialog(&app);
    dialog.SetFilter("Bitmap Files (*.bmp)|*.bmp");
    dialog.SetDefaultExt("bmp");
    dialog.SetOptions(ofHideReadOnly | ofFileMustExist);
    dialog.SetFileName("/home/x/old.bmp");

    // Each Execute call takes the next queued answer in order, and std::nullopt means the dialog
    // was cancelled.
    backend.QueueFileDialogAnswer("/home/x/pictures.d/logo"); // no extension
    backend.QueueFileDialogAnswer("/home/x/other.BMP");
    backend.QueueFileDialogAnswer(std::nullopt);
    EXPECT_TRUE(dialog.Execute());
    // The default extension is added only when the file's own name has none; the dot in the
    // directory name doesn't count.
    EXPECT_EQ(dialog.FileName(), "/home/x/pictures.d/logo.bmp");
    EXPECT_TRUE(dialog.Execute());
    // An existing extension is kept whatever its case, and nothing is added.
    EXPECT_EQ(dialog.FileName(), "/home/x/other.BMP");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/home/x/other.BMP");

    const TOpenDialogOptions& asked = backend.FileDialogs().at(0);
    // The backend gets the name held before the call; the third call is given the name chosen by
    // the second.
    EXPECT_EQ(asked.FileName, "/home/x/old.bmp");
    EXPECT_EQ(asked.Filter, "Bitmap Files (*.bmp)|*.bmp");
    EXPECT_EQ(asked.DefaultExt, "bmp");
    EXPECT_TRUE(asked.FileMustExist);
    EXPECT_TRUE(asked.HideReadOnly);
    EXPECT_EQ(backend.FileDialogs().at(2).FileName, "/home/x/other.BMP");
}
