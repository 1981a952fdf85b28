/*
 * Tests TFileHandle::OpenRegular and TFileStream's fmOpenReadRegular mode against a fresh
 * temporary folder holding a two-byte regular file, a symbolic link to it, a FIFO and a subfolder.
 * Only the regular file may open; each other kind yields its own error code, and the stream
 * reports a refusal as EFOpenError naming the path. The fixture removes the whole folder after
 * each test.
 */
#include "platform/classes/FileHandle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/classes/Exceptions.h"
#include "platform/classes/Streams.h"

namespace {

namespace fs = std::filesystem;

class FileHandleOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kolvane-handle-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the buffer must be writable and is read back
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::ofstream(dir_ / "plain") << "BM";
        fs::create_symlink(dir_ / "plain", dir_ / "link");
        ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
        fs::create_directory(dir_ / "dir");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(FileHandleOpen, OpensOnlyRegularFilesAndNeverWaits)
{
    struct Case {
        const char* name;
        int error;
    };
    alarm(10); // an open that waits on the FIFO ends the test here
    for (const Case& c : {Case{"plain", 0}, Case{"link", ELOOP}, Case{"fifo", TFileHandle::NotRegularFile},
                          Case{"dir", TFileHandle::NotRegularFile}, Case{"missing", ENOENT}}) {
        // Preset to a value no case expects, so the test sees that OpenRegular writes error even
        // on success, as 0.
        int error = 12345;
        TFileHandle file = TFileHandle::OpenRegular((dir_ / c.name).string(), error);
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(file.IsOpen(), c.error == 0) << c.name;
        if (file.IsOpen()) {
            // An opened file must come back in blocking mode.
            EXPECT_EQ(fcntl(file.Get(), F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
        }
    }
    alarm(0);
    EXPECT_EQ(TFileHandle::Describe(ELOOP), "it is a symbolic link");
    EXPECT_EQ(TFileHandle::Describe(TFileHandle::NotRegularFile), "it is not a regular file");
}

TEST_F(FileHandleOpen, RegularFileStreamRefusesLinksAndFifos)
{
    alarm(10);
    // Reads back the two bytes written in SetUp.
    TFileStream plain((dir_ / "plain").string(), TFileMode::fmOpenReadRegular);
    char mark[2] = {};
    EXPECT_EQ(plain.Read(mark, 2), 2);
    for (const char* name : {"link", "fifo", "dir"}) {
        try {
            TFileStream stream((dir_ / name).string(), TFileMode::fmOpenReadRegular);
            ADD_FAILURE() << "opened " << name;
        } catch (const EFOpenError& e) {
            // The message must contain the full path of the refused entry.
            EXPECT_NE(e.Message.find((dir_ / name).string()), std::string::npos) << e.Message;
        }
    }
    alarm(0);
}

} // namespace
