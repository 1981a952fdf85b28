#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started with this process's environment plus the given
// variables; killed by its id if it still runs when the object goes.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status once the program has ended within Timeout (128 + the
    // signal for one that a signal ended), else nothing.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    bool Running() { return !WaitExit(std::chrono::milliseconds(0)); }
    pid_t Pid() const { return pid_; }

    // Runs a program to its end and returns its exit status; one that takes
    // more than 30 s is killed, with std::runtime_error.
    static int Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};
