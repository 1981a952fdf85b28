/*
 * Runs the binary named by SPRITETOOL in a child process, with the given folder as its working
 * directory. Its standard output and error go to tool.stdout and tool.stderr there, and the exit
 * status and both texts are returned.
 */
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs the real spritetool binary with its output caught in files.
struct TToolRun {
    // Stays -1 when fork or waitpid fails; a killed child gives 128 plus the signal, so signal 11
    // gives 139.
    int Status = -1;
    std::string Out;
    std::string Err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline TToolRun RunSpritetool(const std::vector<std::string>& args, const std::filesystem::path& dir)
{
    const std::filesystem::path outPath = dir / "tool.stdout";
    const std::filesystem::path errPath = dir / "tool.stderr";
    std::vector<char*> argv;
    std::string program = SPRITETOOL;
    argv.push_back(program.data());
    // execv takes non-const char*, so the arguments are copied into strings that live until the
    // call.
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Opened with "wb" before chdir, so each run's files hold only its own output.
        if (!std::freopen(outPath.c_str(), "wb", stdout) || !std::freopen(errPath.c_str(), "wb", stderr))
            _exit(127);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    TToolRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Out = ReadWholeFile(outPath);
    run.Err = ReadWholeFile(errPath);
    return run;
}
