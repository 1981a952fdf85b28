#pragma once

#include <ostream>
#include <string>
#include <vector>

// `spritetool render`: loads a form file as the program does, on the
// headless backend, and writes what one of its sprite boxes shows.
class TRenderCommand {
public:
    static void Run(const std::vector<std::string>& args, std::ostream& out);
};
