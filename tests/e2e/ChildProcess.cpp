/*
 * Starts a program under POSIX spawn, searching PATH for it. The child gets this process's
 * environment, with every inherited variable whose name one of the extra entries also sets
 * dropped, and the extra entries added at the end. WaitExit polls without blocking every 20 ms
 * until the deadline and keeps the first status it reads. The destructor kills and reaps a child
 * whose status was never read, and Run relies on this when its time-out throws.
 */
#include "tests/e2e/ChildProcess.h"

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // An entry without '=' counts as a name in full, since find gives npos and substr then
        // takes the whole string.
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || extra.substr(0, extra.find('=')) == name;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    // The pointers point into env's strings, so env has to outlive the spawn call.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The copy gives mutable buffers, because the argument vector of spawn takes char* and not
    // const char*.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    const int rc = posix_spawnp(&pid_, argp[0], nullptr, nullptr, argp.data(), envp.data());
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
}

ChildProcess::~ChildProcess()
{
    if (!status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
        int status = 0;
        // A waitpid that fails counts as still running, so the loop only ends at the deadline.
        // With a zero time-out the loop polls exactly once.
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_)
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

int ChildProcess::Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment)
{
    // On a time-out the throw destroys child, which kills the program.
    ChildProcess child(argv, extraEnvironment);
    const std::optional<int> status = child.WaitExit(std::chrono::seconds(30));
    if (!status)
        throw std::runtime_error(argv[0] + " did not end within 30 s");
    return *status;
}
