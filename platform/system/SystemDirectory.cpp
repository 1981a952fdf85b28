/*
 * Finds the program's settings directory from the environment, falling back to the password
 * database for the home directory, and places bare file names in it. Path is worked out again on
 * every call, so a changed environment takes effect at once; nothing is cached or created here.
 */
#include "platform/system/SystemDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and one set to the empty string both give an empty result, and callers
    // treat them alike.
    return value ? std::string(value) : std::string();
}

std::string HomeDirectory()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    // No $HOME (a service started without a login environment): ask the
    // password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    // With no home from either source, "/" is used, which gives "/.config/kolvane".
    return "/";
}

std::string Joined(std::string directory, std::string_view name)
{
    // A separator is added only when missing: "/home/u" and "/home/u/" both give "/home/u/x", and
    // an empty directory gives "/x".
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    directory += name;
    return directory;
}

} // namespace

std::string TSystemDirectory::Path()
{
    std::string home = Environment("KOLVANE_HOME");
    if (!home.empty())
        return home;
    // Relative XDG paths are invalid by that convention and are ignored.
    std::string config = Environment("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/')
        return Joined(config, "kolvane");
    return Joined(HomeDirectory(), ".config/kolvane");
}

std::string TSystemDirectory::Resolve(std::string_view fileName)
{
    // Any name containing '/', relative or absolute, is returned as given, so "sub/a.ini" stays
    // relative to the working directory.
    if (fileName.find('/') != std::string_view::npos)
        return std::string(fileName);
    return Joined(Path(), fileName);
}
