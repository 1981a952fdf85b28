/*
 * Tests TSmallFile. ReadPrivate returns a file's bytes only when no other user could have written
 * the file or the directories above it. Replace and CreateDirectories must produce the modes asked
 * for. Read cases form a table: each rebuilds the TempHome tree, shapes root_ and home_ through
 * its setUp, and is judged by outcome, returned bytes and part of the reason. Cases that give a
 * file to another user run only as the superuser.
 */
#include "platform/system/SmallFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class SmallFileRead : public TempHome {
protected:
    std::string File() const { return PathOf("kolvane.txt").string(); }
};

// setUp receives the directory above home and home itself. problem is empty when no reason is
// checked.
struct ReadCase {
    const char* what;
    bool needsRoot; // gives a file to another user
    std::function<void(const fs::path& root, const fs::path& home)> setUp;
    TSmallFileRead expected;
    const char* problem; // part of the reason given
};

// Writes the bytes exactly, creating or truncating the file under the process umask.
void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file or directory gives sfMissing. Links, FIFOs, directories, files over 100 bytes,
// and anything group- or world-writable or owned by another user give sfFailed, and so does such a
// directory above home unless its sticky bit is set. An unsafe home fails even when the file is
// missing, so the directory check does not depend on the file existing.
const ReadCase kReadCases[] = {
    {"missing file", false, [](const fs::path&, const fs::path&) {}, TSmallFileRead::sfMissing, ""},
    {"missing directory", false, [](const fs::path&, const fs::path& home) { fs::remove(home); },
     TSmallFileRead::sfMissing, ""},
    {"own private file", false, [](const fs::path&, const fs::path& home) { Write(home / "kolvane.txt", "ok"); },
     TSmallFileRead::sfOk, ""},
    {"read-only for all", false,
     [](const fs::path&, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         fs::permissions(home / "kolvane.txt", fs::perms(0444));
     },
     TSmallFileRead::sfOk, ""},
    {"symbolic link to an own file", false,
     [](const fs::path&, const fs::path& home) {
         Write(home / "real.txt", "ok");
         fs::create_symlink(home / "real.txt", home / "kolvane.txt");
     },
     TSmallFileRead::sfFailed, "symbolic link"},
    {"FIFO", false, [](const fs::path&, const fs::path& home) { mkfifo((home / "kolvane.txt").c_str(), 0600); },
     TSmallFileRead::sfFailed, "not a regular file"},
    {"directory", false, [](const fs::path&, const fs::path& home) { fs::create_directory(home / "kolvane.txt"); },
     TSmallFileRead::sfFailed, "not a regular file"},
    {"group-writable file", false,
     [](const fs::path&, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         fs::permissions(home / "kolvane.txt", fs::perms(0620));
     },
     TSmallFileRead::sfFailed, "other users can write it"},
    {"world-writable file", false,
     [](const fs::path&, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         fs::permissions(home / "kolvane.txt", fs::perms(0666));
     },
     TSmallFileRead::sfFailed, "other users can write it"},
    {"file of another user", true,
     [](const fs::path&, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         ASSERT_EQ(chown((home / "kolvane.txt").c_str(), kNobody, kNobody), 0);
     },
     TSmallFileRead::sfFailed, "belongs to another user"},
    {"too large", false,
     [](const fs::path&, const fs::path& home) { Write(home / "kolvane.txt", std::string(101, 'x')); },
     TSmallFileRead::sfFailed, "larger than 100 bytes"},
    {"group-writable directory", false,
     [](const fs::path&, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         fs::permissions(home, fs::perms(0770));
     },
     TSmallFileRead::sfFailed, "can be written by other users"},
    {"group-writable directory without the file", false,
     [](const fs::path&, const fs::path& home) { fs::permissions(home, fs::perms(0770)); },
     TSmallFileRead::sfFailed, "can be written by other users"},
    {"directory of another user", true,
     [](const fs::path&, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         ASSERT_EQ(chown(home.c_str(), kNobody, kNobody), 0);
     },
     TSmallFileRead::sfFailed, "belongs to another user"},
    {"world-writable directory above", false,
     [](const fs::path& root, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         fs::permissions(root, fs::perms(0777));
     },
     TSmallFileRead::sfFailed, "above it can be written by other users"},
    {"world-writable directory above, missing directory", false,
     [](const fs::path& root, const fs::path& home) {
         fs::remove(home);
         fs::permissions(root, fs::perms(0777));
     },
     TSmallFileRead::sfFailed, "above it can be written by other users"},
    {"sticky world-writable directory above", false,
     [](const fs::path& root, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         fs::permissions(root, fs::perms(01777));
     },
     TSmallFileRead::sfOk, ""},
    {"directory above of another user", true,
     [](const fs::path& root, const fs::path& home) {
         Write(home / "kolvane.txt", "ok");
         ASSERT_EQ(chown(root.c_str(), kNobody, kNobody), 0);
     },
     TSmallFileRead::sfFailed, "above it belongs to another user"},
};

TEST_F(SmallFileRead, ReadsOnlyWhatNobodyElseCanHaveWritten)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
            continue; // only the superuser can give a file away
        // TearDown then SetUp give each case a fresh tree, since earlier cases remove home or
        // change modes.
        TearDown();
        SetUp();
        c.setUp(root_, home_);
        // stale must be cleared on every outcome except sfOk, so no earlier content survives a
        // refused read.
        std::string bytes = "stale";
        std::string problem;
        // If ReadPrivate blocks opening the FIFO, SIGALRM's default action ends the process after
        // 10 seconds.
        alarm(10); // a read that waits on a FIFO ends the test here
        TSmallFileRead result = TSmallFile::ReadPrivate(File(), 100, bytes, &problem);
        alarm(0);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(bytes, result == TSmallFileRead::sfOk ? "ok" : "");
        if (result == TSmallFileRead::sfFailed) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
        // root_ goes back to 0700 so that the mode one case set does not carry into the next.
        fs::permissions(root_, fs::perms::owner_all);
    }
}

TEST_F(SmallFileRead, RefusalIsReportedOnceOnStandardError)
{
    // A group-writable home makes both calls refuse. find equal to rfind shows the warning line
    // appears exactly once across the two refusals.
    fs::permissions(home_, fs::perms(0770));
    std::string bytes;
    testing::internal::CaptureStderr();
    TSmallFile::ReadPrivate(File(), 100, bytes);
    TSmallFile::ReadPrivate(File(), 100, bytes);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string line = ": ignoring " + File() + ": the directory " + home_.string() +
                             " can be written by other users\n";
    ASSERT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find(line), errors.rfind(line)) << errors;
}

class SmallFileWrite : public TempHome {};

TEST_F(SmallFileWrite, ReplaceAlwaysGivesTheModeAsked)
{
    const std::string file = PathOf("kolvane.dll").string();
    for (fs::perms old : {fs::perms(0644), fs::perms(0666), fs::perms(0600)}) {
        Write(file, "old");
        fs::permissions(file, old);
        // Replace returns 0 on success and leaves mode 0600 whatever the old file had, 0666
        // included.
        ASSERT_EQ(TSmallFile::Replace(file, "new", 0600), 0);
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600)) << int(old);
        EXPECT_EQ(ReadFile("kolvane.dll"), "new");
    }
}

TEST_F(SmallFileWrite, CreateDirectoriesMakesEachLevelPrivate)
{
    // With the umask cleared, the 0700 checked below must come from CreateDirectories itself, not
    // from the mask.
    const mode_t oldMask = ::umask(0);
    const fs::path deep = home_ / "a" / "b" / "c";
    EXPECT_EQ(TSmallFile::CreateDirectories(deep.string()), 0);
    ::umask(oldMask);
    for (const fs::path& level : {home_ / "a", home_ / "a" / "b", deep})
        EXPECT_EQ(fs::status(level).permissions(), fs::perms::owner_all) << level;
    // A second call on existing directories returns 0, and a path through a regular file returns
    // ENOTDIR.
    EXPECT_EQ(TSmallFile::CreateDirectories(deep.string()), 0);
    Write(home_ / "file", "");
    EXPECT_EQ(TSmallFile::CreateDirectories((home_ / "file" / "x").string()), ENOTDIR);
}

} // namespace
