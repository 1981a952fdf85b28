// kolvane-master: writes the master-password file that the saver accepts
// besides the user's own password. The password is read from the terminal
// without echo (typed twice), or as the first line of standard input when
// that is not a terminal.

#include <sodium.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#include "platform/classes/Exceptions.h"
#include "platform/system/SmallFile.h"
#include "saver/saverutil.h"

namespace {

constexpr std::size_t kMaxPasswordLength = MaxMasterLineLength / 2;

termios savedTerminal{};
termios quietTerminal{};
volatile std::sig_atomic_t echoOff = 0;

// A line of secret text in locked memory that never moves, so no copy of it
// is left behind, and that is wiped when released.
class TSecretLine {
public:
    explicit TSecretLine(std::size_t capacity)
        : data_(static_cast<char*>(sodium_malloc(capacity))), capacity_(capacity)
    {
        if (!data_)
            throw std::bad_alloc();
    }
    ~TSecretLine() { sodium_free(data_); }
    TSecretLine(const TSecretLine&) = delete;
    TSecretLine& operator=(const TSecretLine&) = delete;

    std::string_view View() const { return {data_, size_}; }
    std::size_t Size() const { return size_; }
    // False, keeping nothing more, once the line is full.
    bool Append(char c)
    {
        if (size_ == capacity_)
            return false;
        data_[size_++] = c;
        return true;
    }
    void DropLast()
    {
        if (size_ > 0)
            data_[--size_] = 0;
    }
    void Clear()
    {
        sodium_memzero(data_, capacity_);
        size_ = 0;
    }

private:
    char* data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

// No core file and no debugger may see the password.
void ProtectMemory()
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

void RestoreEcho()
{
    if (echoOff) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoOff = 0;
    }
}

void Install(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Gives the terminal its echo back whenever the prompt is interrupted,
// stopped or hung up; a stopped prompt turns echo off again when it
// continues.
extern "C" void OnSignal(int signal)
{
    const int savedErrno = errno;
    const bool wasOff = echoOff != 0;
    RestoreEcho();
    Install(signal, SIG_DFL);
    if (signal != SIGTSTP) {
        // Delivered, with its default action, when this handler returns.
        std::raise(signal);
        errno = savedErrno;
        return;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    std::raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr); // stops here until continued
    Install(SIGTSTP, OnSignal);
    if (wasOff && tcsetattr(STDIN_FILENO, TCSAFLUSH, &quietTerminal) == 0)
        echoOff = 1;
    errno = savedErrno;
}

void Usage(std::ostream& out)
{
    out << "Usage: kolvane-master [-o FILE]\n"
           "Writes the master-password file of the Kolvane screen saver.\n"
           "The password is read from the terminal without echo, or as the first\n"
           "line of standard input when that is not a terminal.\n"
           "\n"
           "  -o, --output FILE  write FILE instead of " << PasswordFilePath() << "\n"
           "  -h, --help         show this help\n";
}

// Reads one line from standard input, without its line end. False at the end
// of input before any character. A line too long for Line is read to its end
// and comes back longer than kMaxPasswordLength.
bool ReadLine(TSecretLine& line)
{
    line.Clear();
    bool any = false;
    char c = 0;
    while (true) {
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        line.Append(c);
    }
    c = 0;
    if (line.Size() > 0 && line.View().back() == '\r')
        line.DropLast();
    return any;
}

bool ReadHidden(const char* prompt, TSecretLine& line)
{
    // Echo goes off before the prompt shows, so nothing typed after it is
    // echoed or flushed away.
    if (tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
        quietTerminal = savedTerminal;
        quietTerminal.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quietTerminal.c_lflag |= ECHONL;
        echoOff = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quietTerminal);
    }
    std::cerr << prompt << std::flush;
    bool ok = ReadLine(line);
    RestoreEcho();
    return ok;
}

int Fail(const std::string& message)
{
    std::cerr << "kolvane-master: " << message << "\n";
    return 1;
}

int Run(int argc, char** argv)
{
    std::string target;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            Usage(std::cout);
            return 0;
        }
        if ((arg == "-o" || arg == "--output") && i + 1 < argc && target.empty()) {
            target = argv[++i];
            continue;
        }
        Usage(std::cerr);
        return 2;
    }
    if (target.empty())
        target = PasswordFilePath();

    InitSodium();
    // Room for the longest password, its CR, and one more character to tell
    // a longer line.
    TSecretLine password(kMaxPasswordLength + 2);
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (terminal) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            Install(signal, OnSignal);
        TSecretLine again(kMaxPasswordLength + 2);
        bool read = ReadHidden("Master password: ", password) && ReadHidden("Again: ", again);
        bool same = read && password.View() == again.View();
        if (!read)
            return Fail("no password given");
        if (!same)
            return Fail("the passwords differ");
    } else if (!ReadLine(password)) {
        return Fail("no password given");
    }

    if (password.Size() == 0)
        return Fail("the password is empty");
    if (password.Size() > kMaxPasswordLength)
        return Fail("the password is longer than " + std::to_string(kMaxPasswordLength) + " characters");

    std::string line;
    try {
        line = Scramble(password.View(), ScrambleKey());
    } catch (const Exception& e) {
        return Fail(e.Message);
    }
    password.Clear();
    std::string file;
    file.reserve(line.size() + 1);
    file = line;
    file += '\n';
    WipeText(line);

    std::string directory = std::filesystem::path(target).parent_path().string();
    // Like the saver's own settings, the file and its directory are for
    // their owner only.
    int writeError = directory.empty() ? 0 : TSmallFile::CreateDirectories(directory);
    if (writeError == 0)
        writeError = TSmallFile::Replace(target, file, 0600);
    WipeText(file);
    if (writeError != 0)
        return Fail("cannot write " + target + ": " + std::strerror(writeError));
    if (terminal)
        std::cerr << "Master password written to " << target << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ProtectMemory();
    return Run(argc, argv);
}
