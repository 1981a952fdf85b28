#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"

// The arguments of one subcommand: positional words and options that take a
// value (`-o FILE`, `--over=RRGGBB` or `--over RRGGBB`), plus `--help`.
// Anything unknown or incomplete is an EToolError naming the subcommand.
class TCommandLine {
public:
    TCommandLine(std::string command, const std::vector<std::string>& args,
                 std::initializer_list<const char*> valueOptions);

    const std::string& Command() const { return command_; }
    bool Help() const { return help_; }
    const std::vector<std::string>& Positional() const { return positional_; }
    std::optional<std::string> Option(const std::string& name) const;

    // Exactly Count positional words, else a usage error naming Shape.
    void RequirePositional(std::size_t count, const char* shape) const;
    // The option's value, or a usage error when it is missing.
    std::string RequireOption(const std::string& name) const;
    // A colour option as RRGGBB hex (an optional leading '#'), or Fallback.
    TColor ColorOption(const std::string& name, TColor fallback) const;

    [[noreturn]] void Usage(const std::string& problem) const;

private:
    std::string command_;
    bool help_ = false;
    std::vector<std::string> positional_;
    std::map<std::string, std::string> options_;
};

// One subcommand of a group such as `framelist`: its word and what runs it
// with the words after it.
struct TSubcommand {
    const char* name;
    void (*run)(const std::vector<std::string>& args, std::ostream& out);
};

// Runs the subcommand that the first word names; `--help` prints GroupHelp;
// a missing or unknown word is a usage error naming the group.
void RunSubcommand(const char* group, const std::vector<std::string>& args,
                   std::initializer_list<TSubcommand> subcommands, const char* groupHelp, std::ostream& out);
