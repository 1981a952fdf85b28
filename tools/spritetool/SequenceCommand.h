#pragma once

#include <ostream>
#include <string>
#include <vector>

// `spritetool sequences show`: the sequences of a sequence list's "Data"
// block and their steps.
class TSequenceCommand {
public:
    static void Run(const std::vector<std::string>& args, std::ostream& out);

private:
    static void Show(const std::vector<std::string>& args, std::ostream& out);
};
