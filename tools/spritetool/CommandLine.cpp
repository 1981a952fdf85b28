/*
 * Parses one subcommand's words into positional words, a help flag and named option values, and
 * turns every usage mistake into an EToolError that points at that subcommand's --help.
 * RunSubcommand picks a subcommand by its first word and hands it the remaining words. The
 * subcommand then builds a TCommandLine, checks Help first, and reads its words and options
 * through the Require and Option calls, each of which raises through Usage.
 */
#include "tools/spritetool/CommandLine.h"

#include <algorithm>

#include "tools/spritetool/ToolError.h"

TCommandLine::TCommandLine(std::string command, const std::vector<std::string>& args,
                           std::initializer_list<const char*> valueOptions)
    : command_(std::move(command))
{
    // Only the names in valueOptions are accepted, and each of them needs a value; --help is the
    // one option that takes none.
    const auto takesValue = [&](const std::string& name) {
        return std::any_of(valueOptions.begin(), valueOptions.end(), [&](const char* o) { return name == o; });
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone '-' and every word after '--' are positional; any other word that starts with
        // '-', such as '-5', is parsed as an option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help is only recorded and parsing goes on, so an unknown option later on the line still
        // raises.
        if (arg == "--help" || arg == "-h") {
            help_ = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // '--over=FF0000' splits into the name '--over' and the value 'FF0000'; only words
        // starting with '--' split, so '-o=x' stays the unknown name '-o=x'.
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (!takesValue(name))
            Usage("unknown option '" + name + "'");
        if (!value) {
            if (i + 1 >= args.size())
                Usage("option '" + name + "' needs a value");
            // The next word becomes the value even if it starts with '-'.
            value = args[++i];
        }
        // A repeated option keeps its last value.
        options_[name] = *value;
    }
}

std::optional<std::string> TCommandLine::Option(const std::string& name) const
{
    const auto it = options_.find(name);
    if (it == options_.end())
        return std::nullopt;
    return it->second;
}

void TCommandLine::RequirePositional(std::size_t count, const char* shape) const
{
    if (positional_.size() != count)
        Usage(std::string("expected ") + shape);
}

std::string TCommandLine::RequireOption(const std::string& name) const
{
    const auto value = Option(name);
    // An empty value, as given by an empty next word, counts as missing.
    if (!value || value->empty())
        Usage("missing " + name + " FILE");
    return *value;
}

TColor TCommandLine::ColorOption(const std::string& name, TColor fallback) const
{
    const auto value = Option(name);
    if (!value)
        return fallback;
    std::string hex = *value;
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    // Exactly six hex digits of either case pass; anything else, including an empty value, is a
    // usage error.
    const bool valid = hex.size() == 6 && std::all_of(hex.begin(), hex.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                       });
    if (!valid)
        Usage("option '" + name + "' wants a colour as RRGGBB, not '" + *value + "'");
    // '#FF8000' becomes 'FF8000' and rgb 0xFF8000; the shifts and byte casts then give red 0xFF,
    // green 0x80 and blue 0x00.
    const unsigned long rgb = std::stoul(hex, nullptr, 16);
    // TColor is laid out as 0x00BBGGRR.
    return RGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
               static_cast<std::uint8_t>(rgb));
}

void TCommandLine::Usage(const std::string& problem) const
{
    throw EToolError(command_, problem + " (see spritetool " + command_ + " --help)");
}

void RunSubcommand(const char* group, const std::vector<std::string>& args,
                   std::initializer_list<TSubcommand> subcommands, const char* groupHelp, std::ostream& out)
{
    const std::string word = args.empty() ? std::string() : args[0];
    if (word == "--help" || word == "-h") {
        out << groupHelp;
        return;
    }
    for (const TSubcommand& subcommand : subcommands) {
        if (word == subcommand.name) {
            subcommand.run(std::vector<std::string>(args.begin() + 1, args.end()), out);
            return;
        }
    }
    // No arguments at all give an empty word, which is reported as a missing subcommand.
    throw EToolError(group, (word.empty() ? std::string("missing subcommand") : "unknown subcommand '" + word + "'") +
                                " (see spritetool " + group + " --help)");
}
