/*
 * Decides whether a settings directory and its files can be trusted, by checking ownership and
 * write permission with stat on the directory itself and on each directory on the way to it from
 * the root. A relative name is first made absolute from the working directory. The chain above is
 * checked both as written and after resolving links, so a symbolic link cannot lead through a
 * directory others control. Report writes each distinct refusal once per process.
 */
#include "platform/system/FileTrust.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <set>
#include <vector>

namespace {

constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

std::string Absolute(const std::string& path)
{
    std::string result = path;
    if (result.empty() || result.front() != '/') {
        std::vector<char> cwd(PATH_MAX);
        result = (::getcwd(cwd.data(), cwd.size()) ? std::string(cwd.data()) : std::string()) + "/" + result;
    }
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::string Parent(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string RealPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string result(real);
    std::free(real);
    return result;
}

// Path and every directory above it: each belongs to the user or to root,
// and one that others may write is sticky.
bool CheckChain(const std::string& path, std::string& problem)
{
    // The chain is every prefix that ends before a slash, plus the path itself; e.g. /home/u/conf
    // gives /, /home, /home/u and /home/u/conf.
    std::vector<std::string> chain{"/"};
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        chain.push_back(path.substr(0, slash));
    if (path != "/")
        chain.push_back(path);
    const uid_t user = ::geteuid();
    for (const std::string& directory : chain) {
        struct stat st {};
        if (::stat(directory.c_str(), &st) != 0) {
            problem = "the directory " + directory + " cannot be checked: " + std::strerror(errno);
            return false;
        }
        // Root is accepted as an owner besides the user, so system-owned directories near the top
        // of the chain pass.
        if (st.st_uid != user && st.st_uid != 0) {
            problem = "the directory " + directory + " above it belongs to another user";
            return false;
        }
        if ((st.st_mode & kWritableByOthers) != 0 && (st.st_mode & S_ISVTX) == 0) {
            problem = "the directory " + directory + " above it can be written by other users";
            return false;
        }
    }
    return true;
}

bool CheckAbove(const std::string& path, std::string& problem)
{
    // For the first chain the parent is taken before resolving, so a final symbolic link is
    // checked where it lies; for the second it is taken after, where the link leads.
    return CheckChain(Parent(path), problem) && CheckChain(Parent(RealPath(path)), problem);
}

} // namespace

TTrust TFileTrust::CheckDirectory(const std::string& directory, std::string& problem)
{
    const std::string path = Absolute(directory);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            problem = "the directory " + path + " cannot be checked: " + std::strerror(errno);
            return TTrust::trRefused;
        }
        // Whoever can write the nearest existing directory above could also
        // have removed this one.
        std::string existing = Parent(path);
        // Walks upward while each level is absent; a stat that fails for another reason stops the
        // walk, and CheckChain then reports that failure.
        while (existing != "/" && ::stat(existing.c_str(), &st) != 0 && errno == ENOENT)
            existing = Parent(existing);
        if (!CheckChain(existing, problem) || !CheckChain(RealPath(existing), problem))
            return TTrust::trRefused;
        return TTrust::trMissing;
    }
    if (!S_ISDIR(st.st_mode)) {
        problem = path + " is not a directory";
        return TTrust::trRefused;
    }
    // Unlike the directories above it, the directory itself must be the user's own rather than
    // root's, and no group or other write bit is allowed, even with the sticky bit.
    if (st.st_uid != ::geteuid()) {
        problem = "the directory " + path + " belongs to another user";
        return TTrust::trRefused;
    }
    if ((st.st_mode & kWritableByOthers) != 0) {
        problem = "the directory " + path + " can be written by other users";
        return TTrust::trRefused;
    }
    return CheckAbove(path, problem) ? TTrust::trTrusted : TTrust::trRefused;
}

bool TFileTrust::CheckPrivateFile(const struct stat& status, std::string& problem)
{
    if (status.st_uid != ::geteuid()) {
        problem = "it belongs to another user";
        return false;
    }
    if ((status.st_mode & kWritableByOthers) != 0) {
        problem = "other users can write it";
        return false;
    }
    return true;
}

void TFileTrust::Report(const std::string& fileName, const std::string& problem)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::string line = std::string(program_invocation_short_name) + ": ignoring " + fileName + ": " + problem;
    std::lock_guard<std::mutex> lock(mutex);
    // The whole line is the key, so the same file refused for a new reason is reported again.
    if (reported.insert(line).second)
        std::cerr << line << std::endl;
}
