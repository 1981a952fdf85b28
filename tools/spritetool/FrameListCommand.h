#pragma once

#include <ostream>
#include <string>
#include <vector>

// `spritetool framelist build|show|extract`: a frame list's "Data" block made
// from BMP files, listed, or one frame of it drawn into a BMP file.
class TFrameListCommand {
public:
    static void Run(const std::vector<std::string>& args, std::ostream& out);

private:
    static void Build(const std::vector<std::string>& args, std::ostream& out);
    static void Show(const std::vector<std::string>& args, std::ostream& out);
    static void Extract(const std::vector<std::string>& args, std::ostream& out);
};
