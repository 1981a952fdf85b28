// kolvane-master: writes the master-password file that the saver accepts
// besides the user's own password. The password is read from the terminal
// without echo (typed twice), or as the first line of standard input when
// that is not a terminal.

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/classes/Exceptions.h"
#include "platform/system/SmallFile.h"
#include "saver/saverutil.h"

namespace {

constexpr std::size_t kMaxPasswordLength = MaxMasterLineLength / 2;

termios savedTerminal{};
volatile std::sig_atomic_t echoOff = 0;

void RestoreEcho()
{
    if (echoOff) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoOff = 0;
    }
}

// Gives the terminal its echo back when the user interrupts the prompt.
extern "C" void OnSignal(int signal)
{
    RestoreEcho();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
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
// of input before any character, or when the line is too long.
bool ReadLine(std::string& line)
{
    line.clear();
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
        if (line.size() > kMaxPasswordLength)
            continue; // keep reading to the line end, but store no more
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool ReadHidden(const char* prompt, std::string& line)
{
    // Echo goes off before the prompt shows, so nothing typed after it is
    // echoed or flushed away.
    if (tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        echoOff = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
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

    const bool terminal = isatty(STDIN_FILENO) != 0;
    std::string password;
    if (terminal) {
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::string again;
        bool read = ReadHidden("Master password: ", password) && ReadHidden("Again: ", again);
        bool same = read && password == again;
        WipeText(again);
        if (!read)
            return Fail("no password given");
        if (!same) {
            WipeText(password);
            return Fail("the passwords differ");
        }
    } else if (!ReadLine(password)) {
        return Fail("no password given");
    }

    if (password.empty())
        return Fail("the password is empty");
    if (password.size() > kMaxPasswordLength) {
        WipeText(password);
        return Fail("the password is longer than " + std::to_string(kMaxPasswordLength) + " characters");
    }

    std::string line;
    try {
        line = Scramble(password, ScrambleKey());
    } catch (const Exception& e) {
        WipeText(password);
        return Fail(e.Message);
    }
    WipeText(password);
    line += '\n';

    std::error_code error;
    std::filesystem::path directory = std::filesystem::path(target).parent_path();
    if (!directory.empty())
        std::filesystem::create_directories(directory, error);
    // Like the saver's own settings, the file is for its owner only.
    int writeError = error ? error.value() : TSmallFile::Replace(target, line, 0600);
    WipeText(line);
    if (writeError != 0)
        return Fail("cannot write " + target + ": " + std::strerror(writeError));
    if (terminal)
        std::cerr << "Master password written to " << target << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv);
}
