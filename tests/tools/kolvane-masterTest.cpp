// Runs the real kolvane-master binary and reads its output back the way the
// saver does.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "saver/saverutil.h"
#include "tests/platform/system/TempHome.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each Run writes its standard error to root_/stderr, replacing the last run's, so Errors() shows
// only the latest run.
class KolvaneMaster : public TempHome {
protected:
    // Runs the tool with Input on a pipe as its standard input; returns its
    // exit code. Its standard error goes to Errors().
    int Run(const std::string& input, const std::string& arguments = "")
    {
        // The tool path and the error file are single-quoted; arguments go in unquoted, so callers
        // quote paths themselves, as the -o tests do. Standard output is discarded.
        const std::string command =
            "'" KOLVANE_MASTER "' " + arguments + " >/dev/null 2>'" + (root_ / "stderr").string() + "'";
        // The "w" mode gives the tool a pipe, not a terminal, as its standard input, so it reads
        // the password without the terminal prompts.
        FILE* pipe = popen(command.c_str(), "w");
        if (!pipe)
            return -1;
        std::fwrite(input.data(), 1, input.size(), pipe);
        // pclose ends the tool's input and waits for it; death by a signal gives -1.
        int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Errors() const
    {
        std::ifstream in(root_ / "stderr", std::ios::binary);
        // Reads the whole file as bytes; a missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(KolvaneMaster, ReadMasterPasswordGivesEveryPasswordBack)
{
    std::string printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    // Covers every printable ASCII character, leading and trailing blanks and tabs, control bytes,
    // and the longest password accepted, MaxMasterLineLength / 2 characters.
    for (const std::string& password :
         {"a"s, "Secret pass!"s, printable, std::string(81, 'k'), " \t blanks at both ends \t "s, "\x01\x7F\x1B"s,
          std::string(MaxMasterLineLength / 2, 'z')}) {
        ASSERT_EQ(Run(password + "\n"), 0) << Errors();
        const std::string file = ReadFile("kolvane.dll");
        // The file holds two characters per password character plus a newline, so "a" gives 3
        // bytes. Only the last byte may be a line break, and no NUL may appear before it; the
        // std::string set includes NUL because a plain literal would end there.
        ASSERT_EQ(file.size(), 2 * password.size() + 1);
        EXPECT_EQ(file.back(), '\n');
        EXPECT_EQ(file.substr(0, file.size() - 1).find_first_of("\r\n"s + '\0'), std::string::npos);
        EXPECT_EQ(ReadMasterPassword(), password);
    }
}

TEST_F(KolvaneMaster, TakesTheFirstLineWithOrWithoutItsEnd)
{
    // Only the first line counts, a CRLF end is dropped, and input that ends without a newline is
    // still accepted.
    for (const std::string& input : {"first\nsecond\n"s, "first\r\n"s, "first"s}) {
        ASSERT_EQ(Run(input), 0) << Errors();
        EXPECT_EQ(ReadMasterPassword(), "first");
    }
}

TEST_F(KolvaneMaster, FillerDiffersFromRunToRun)
{
    ASSERT_EQ(Run("same password\n"), 0);
    const std::string first = ReadFile("kolvane.dll");
    ASSERT_EQ(Run("same password\n"), 0);
    // The same password gives a different file on each run, yet reads back the same.
    EXPECT_NE(ReadFile("kolvane.dll"), first);
    EXPECT_EQ(ReadMasterPassword(), "same password");
}

TEST_F(KolvaneMaster, UsesTheScrambleKeySetting)
{
    // kolvane.txt sets ScrambleKey; unscrambling with DefaultScrambleKey must then not give the
    // password, showing that the setting was used.
    WriteFile("kolvane.txt", "[ScreenSaver.Kolvane]\nScrambleKey=another key entirely\n");
    ASSERT_EQ(Run("keyed\n"), 0) << Errors();
    EXPECT_EQ(ReadMasterPassword(), "keyed");
    std::string line = ReadFile("kolvane.dll");
    // Drops the trailing newline before unscrambling.
    line.pop_back();
    Unscramble(line, DefaultScrambleKey);
    EXPECT_NE(line, "keyed");
}

TEST_F(KolvaneMaster, WritesTheGivenFileAndCreatesItsDirectory)
{
    const fs::path target = root_ / "new" / "dir" / "master.txt";
    // The target's directories do not exist yet, and the default file must not be written. The
    // copy into the home lets ReadMasterPassword read it back.
    ASSERT_EQ(Run("elsewhere\n", "-o '" + target.string() + "'"), 0) << Errors();
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(PathOf("kolvane.dll")));
    fs::create_directories(home_);
    fs::copy_file(target, PathOf("kolvane.dll"));
    EXPECT_EQ(ReadMasterPassword(), "elsewhere");
}

TEST_F(KolvaneMaster, RefusesWhatCannotBeWrittenAndLeavesTheOldFile)
{
    ASSERT_EQ(Run("old\n"), 0);
    const std::string old = ReadFile("kolvane.dll");
    struct Case {
        std::string input;
        const char* message;
    };
    // Cases: end of input with no line, an empty line, one character over the limit, bytes that
    // cannot be stored, and an embedded NUL (which needs the s literal to reach the tool). Each
    // must exit 1, name the reason and leave the old file untouched.
    for (const Case& c : {Case{"", "no password given"}, Case{"\n", "the password is empty"},
                          Case{std::string(MaxMasterLineLength / 2 + 1, 'x') + "\n", "longer than"},
                          Case{"\xFF\xFF\n", "cannot be stored"}, Case{"a\0b\n"s, "line break or NUL"}}) {
        EXPECT_EQ(Run(c.input), 1) << c.message;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
        EXPECT_EQ(ReadFile("kolvane.dll"), old);
    }
}

TEST_F(KolvaneMaster, AlwaysWritesAPrivateFile)
{
    // An existing file with a wider mode must come out as 0600 after a rewrite.
    for (fs::perms old : {fs::perms(0644), fs::perms(0666)}) {
        WriteFile("kolvane.dll", "old\n");
        fs::permissions(PathOf("kolvane.dll"), old);
        ASSERT_EQ(Run("fresh\n"), 0) << Errors();
        EXPECT_EQ(fs::status(PathOf("kolvane.dll")).permissions(), fs::perms(0600)) << int(old);
        EXPECT_EQ(ReadMasterPassword(), "fresh");
    }
    const fs::path target = root_ / "made" / "here" / "master.txt";
    ASSERT_EQ(Run("x\n", "-o '" + target.string() + "'"), 0) << Errors();
    // Directories made for -o get mode 0700.
    EXPECT_EQ(fs::status(root_ / "made").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(root_ / "made" / "here").permissions(), fs::perms::owner_all);
}

TEST_F(KolvaneMaster, HelpAndBadArguments)
{
    EXPECT_EQ(Run("", "--help"), 0);
    // An unknown option exits with 2 and prints the usage to standard error; nothing gets written.
    EXPECT_EQ(Run("", "--frobnicate"), 2);
    EXPECT_NE(Errors().find("Usage: kolvane-master"), std::string::npos);
    EXPECT_FALSE(fs::exists(PathOf("kolvane.dll")));
}

// Waits up to 100 ms for output from Fd and collects it; false once the tool
// has closed its end.
bool ReadChunk(int fd, std::string& seen)
{
    pollfd p{fd, POLLIN, 0};
    // A timeout or poll error returns true so callers keep waiting; only a failed or empty read
    // means the terminal closed.
    if (poll(&p, 1, 100) <= 0)
        return true;
    char buffer[256];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    seen.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// Reads from Fd until Text has appeared in the collected output, for at most
// five seconds.
bool ReadUntil(int fd, const std::string& text, std::string& seen)
{
    // Counts tries, not time, so many small chunks also end after 50 tries.
    for (int waited = 0; waited < 50 && seen.find(text) == std::string::npos; ++waited) {
        if (!ReadChunk(fd, seen))
            return false;
    }
    return seen.find(text) != std::string::npos;
}

// Collects the rest of the output until the tool closes its terminal.
void ReadToEnd(int fd, std::string& seen)
{
    // The loop body is empty; it stops when the terminal closes or after 50 tries.
    for (int waited = 0; waited < 50 && ReadChunk(fd, seen); ++waited) {
    }
}

// Types First and Second at the tool's two terminal prompts; returns its exit
// code and, in Seen, everything the terminal showed.
int RunOnTerminal(const std::string& first, const std::string& second, std::string& seen)
{
    int terminal = -1;
    // The child gets a new session with the pseudo-terminal as its controlling terminal; terminal
    // is the master end.
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return -1;
    if (child == 0) {
        execl(KOLVANE_MASTER, KOLVANE_MASTER, static_cast<char*>(nullptr));
        _exit(127);
    }
    // Each step runs only if the one before it succeeded; ReadToEnd drains the output either way.
    bool ok = ReadUntil(terminal, "Master password: ", seen) &&
              write(terminal, first.data(), first.size()) == static_cast<ssize_t>(first.size()) &&
              ReadUntil(terminal, "Again: ", seen) &&
              write(terminal, second.data(), second.size()) == static_cast<ssize_t>(second.size());
    ReadToEnd(terminal, seen);
    // After a failed step the tool may still be waiting for input, so it is killed first and
    // waitpid cannot block forever.
    if (!ok)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    // Parsed as (ok && WIFEXITED(status)) ? WEXITSTATUS(status) : -1.
    return ok && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(KolvaneMaster, AsksTwiceOnATerminalWithoutEcho)
{
    std::string seen;
    EXPECT_EQ(RunOnTerminal("tty secret\n", "tty secret\n", seen), 0) << seen;
    EXPECT_NE(seen.find("written to"), std::string::npos) << seen;
    // With echo off, the typed text never shows up in the terminal output.
    EXPECT_EQ(seen.find("tty secret"), std::string::npos) << seen;
    EXPECT_EQ(ReadMasterPassword(), "tty secret");

    seen.clear();
    EXPECT_EQ(RunOnTerminal("one\n", "other\n", seen), 1) << seen;
    EXPECT_NE(seen.find("the passwords differ"), std::string::npos) << seen;
    // A mismatch exits with 1 and keeps the password written before.
    EXPECT_EQ(ReadMasterPassword(), "tty secret");
}

bool EchoOn(int terminal)
{
    termios settings{};
    return tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

TEST_F(KolvaneMaster, HangUpAndQuitGiveEchoBackAndDumpNoCore)
{
    const fs::path workDirectory = root_ / "work";
    for (int signal : {SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::create_directories(workDirectory);
        int terminal = -1;
        pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Wherever cores may go, they would land here.
            rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_CORE, &unlimited);
            if (chdir(workDirectory.c_str()) != 0)
                _exit(126);
            execl(KOLVANE_MASTER, KOLVANE_MASTER, static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string seen;
        bool prompted = ReadUntil(terminal, "Master password: ", seen);
        EXPECT_TRUE(prompted) << seen;
        EXPECT_FALSE(EchoOn(terminal));
        const std::string typed = "half a secr";
        EXPECT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        // The signal comes halfway through typing. The tool must die by that same signal, without
        // a core, with echo turned back on and no file written.
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(WCOREDUMP(status));
        EXPECT_TRUE(EchoOn(terminal));
        close(terminal);
        EXPECT_TRUE(fs::is_empty(workDirectory));
        EXPECT_FALSE(fs::exists(PathOf("kolvane.dll")));
        fs::remove_all(workDirectory);
    }
}

// The state letter of a process, from /proc ('T' when stopped).
char ProcessState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The state letter follows the command name's closing parenthesis and a space; rfind copes
    // with a name that itself contains ')'. '?' means the file was unreadable or too short.
    std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

TEST_F(KolvaneMaster, StopAndContinueTurnEchoOnAndOffAgain)
{
    // A terminal stop only takes effect in a process group that a shell of
    // the same session could continue, so a small stand-in shell runs the
    // tool as its foreground job and passes its exit code on.
    const fs::path pidFile = root_ / "tool.pid";
    int terminal = -1;
    pid_t shell = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(shell, 0);
    if (shell == 0) {
        std::signal(SIGTTOU, SIG_IGN);
        pid_t tool = fork();
        if (tool == 0) {
            // Both the tool and the shell set the group and the foreground group, so it holds
            // whichever process runs first; SIGTTOU goes back to default because an ignored signal
            // stays ignored across exec.
            setpgid(0, 0);
            tcsetpgrp(STDIN_FILENO, getpid());
            std::signal(SIGTTOU, SIG_DFL);
            execl(KOLVANE_MASTER, KOLVANE_MASTER, static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(tool, tool);
        tcsetpgrp(STDIN_FILENO, tool);
        // The tool runs in another session, so the test learns its process id from this file.
        std::ofstream(pidFile) << tool;
        int status = 0;
        // Retries on EINTR, then passes on the tool's exit code, or 126 if the tool did not exit
        // normally.
        while (waitpid(tool, &status, 0) < 0 && errno == EINTR) {
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }
    std::string seen;
    EXPECT_TRUE(ReadUntil(terminal, "Master password: ", seen)) << seen;
    pid_t tool = 0;
    // Until the file is written in full it reads as nothing and tool stays 0; ReadChunk paces each
    // try at up to 100 ms and drains the output.
    for (int waited = 0; waited < 50 && tool <= 0; ++waited) {
        std::ifstream(pidFile) >> tool;
        ReadChunk(terminal, seen);
    }
    ASSERT_GT(tool, 0);

    // After SIGTSTP the tool must be stopped ('T') with echo turned back on.
    kill(tool, SIGTSTP);
    for (int waited = 0; waited < 50 && ProcessState(tool) != 'T'; ++waited)
        ReadChunk(terminal, seen);
    EXPECT_EQ(ProcessState(tool), 'T');
    EXPECT_TRUE(EchoOn(terminal));

    kill(tool, SIGCONT);
    // After SIGCONT the tool has to turn echo off again before it reads the answer.
    for (int waited = 0; waited < 50 && EchoOn(terminal); ++waited)
        ReadChunk(terminal, seen);
    EXPECT_FALSE(EchoOn(terminal));
    const std::string answer = "after stop\n";
    EXPECT_EQ(write(terminal, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    EXPECT_TRUE(ReadUntil(terminal, "Again: ", seen)) << seen;
    EXPECT_EQ(write(terminal, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    ReadToEnd(terminal, seen);
    if (HasFailure())
        kill(tool, SIGKILL); // still waiting for input
    int status = 0;
    ASSERT_EQ(waitpid(shell, &status, 0), shell);
    close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    // The answer was typed twice with echo off, so it must not appear in the output.
    EXPECT_EQ(seen.find("after stop"), std::string::npos) << seen;
    EXPECT_EQ(ReadMasterPassword(), "after stop");
}

} // namespace
