/*
 * Runs spritetool's form commands on a text form whose classes no program registers. list prints
 * objects and properties as written, with binary blocks reduced to byte counts; get writes a
 * property's bytes to a file; set puts a file's bytes into a binary property. Set is checked to
 * leave the text around the block unchanged, to keep CRLF line ends and file permissions, and to
 * read back the same bytes through get.
 */
#include <gtest/gtest.h>

#include "tests/tools/spritetool/SpritetoolFixture.h"

namespace {
// Classes no program registers, which the form commands read all the same.
const char* const Form = "object frmX: TfrmX\n"
                         "  Caption = 'It''s'#9'x'\n"
                         "  Tag = -3\n"
                         "  OnCreate = FormCreate\n"
                         "  object widgetOne: TWidget\n"
                         "    Options = [woA, woB]\n"
                         "    Blob.Data = {\n"
                         "      010203}\n"
                         "    Empty.Data = {}\n"
                         "    object TInner\n"
                         "      Flag = True\n"
                         "    end\n"
                         "  end\n"
                         "end\n";
} // namespace

using FormCommandTest = SpritetoolTest;

TEST_F(FormCommandTest, ListShowsObjectsAndPropertiesAsWritten)
{
    WriteText("form.txt", Form);
    const TToolRun run = Run({"form", "list", "form.txt"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Nested objects indent two spaces more, an object without a name shows as "(no name)", "end"
    // lines are left out, and strings keep their quoting as written.
    EXPECT_EQ(run.Out,
              "frmX: TfrmX\n"
              "  Caption = 'It''s'#9'x'\n"
              "  Tag = -3\n"
              "  OnCreate = FormCreate\n"
              "  widgetOne: TWidget\n"
              "    Options = [woA, woB]\n"
              "    Blob.Data = 3 bytes\n"
              "    Empty.Data = 0 bytes\n"
              "    (no name): TInner\n"
              "      Flag = True\n");
}

TEST_F(FormCommandTest, GetAndSetWorkOnClassesNobodyRegistered)
{
    WriteText("form.txt", Form);
    // The path is given in other letter cases than the form's names, and it still finds
    // widgetOne.Blob.Data.
    ASSERT_EQ(Run({"form", "get", "form.txt", "WIDGETONE.blob.data", "-o", "blob.dat"}).Status, 0);
    EXPECT_EQ(ReadBytes("blob.dat"), (std::vector<std::uint8_t>{1, 2, 3}));

    std::vector<std::uint8_t> big(70);
    // Bytes run 00, 07, 0E, 15 and so on; 70 bytes are more than 32, so the block spans three
    // lines (32, 32 and 6).
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    WriteBytes("big.dat", big);
    const TToolRun set = Run({"form", "set", "form.txt", "widgetOne.Empty.Data", "big.dat"});
    ASSERT_EQ(set.Status, 0) << set.Err;
    const std::string text = ReadText("form.txt");
    const std::string before = "    Empty.Data = ";
    // at is the form text up to and including "    Empty.Data = "; the rewritten file must begin
    // with exactly that.
    const std::string at = std::string(Form).substr(0, std::string(Form).find(before) + before.size());
    EXPECT_EQ(text.substr(0, at.size()), at);
    // Everything after the new block's closing brace must match the original text.
    EXPECT_EQ(text.substr(text.find('}', at.size()) + 1), "\n    object TInner\n      Flag = True\n    end\n  end\nend\n");
    // Laid out as the form writer lays blocks out: 32 bytes a line, one
    // indent deeper than the property.
    EXPECT_NE(text.find("{\n      00070E15"), std::string::npos) << text;
    ASSERT_EQ(Run({"form", "get", "form.txt", "widgetOne.Empty.Data", "-o", "back.dat"}).Status, 0);
    EXPECT_EQ(ReadBytes("back.dat"), big);
}

TEST_F(FormCommandTest, SetKeepsTheLineEndsOfTheFile)
{
    std::string crlf;
    // Turns each LF into CR LF.
    for (const char c : std::string(Form)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    WriteText("form.txt", crlf);
    // 40 bytes are more than one 32-byte line, so set writes new lines, and each of them must also
    // end in CR LF.
    WriteBytes("big.dat", std::vector<std::uint8_t>(40, 0xAB));
    ASSERT_EQ(Run({"form", "set", "form.txt", "widgetOne.Blob.Data", "big.dat"}).Status, 0);
    const std::string text = ReadText("form.txt");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line end at " << i << " in\n" << text;
        }
    }
    ASSERT_EQ(Run({"form", "get", "form.txt", "widgetOne.Blob.Data", "-o", "back.dat"}).Status, 0);
    EXPECT_EQ(ReadBytes("back.dat"), std::vector<std::uint8_t>(40, 0xAB));
}

TEST_F(FormCommandTest, SetKeepsTheFilesPermissions)
{
    namespace fs = std::filesystem;
    WriteText("form.txt", Form);
    // Mode 0640; set must keep it when it rewrites the file.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(Path("form.txt"), mode);
    WriteBytes("one.dat", {9});
    ASSERT_EQ(Run({"form", "set", "form.txt", "widgetOne.Blob.Data", "one.dat"}).Status, 0);
    EXPECT_EQ(fs::status(Path("form.txt")).permissions(), mode);
    // The single byte 9 is written as "09" on one line, one indent deeper than the property, with
    // the brace right after it.
    EXPECT_NE(ReadText("form.txt").find("Blob.Data = {\n      09}"), std::string::npos);
}
