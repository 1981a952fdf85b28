// Replays fuzz inputs with the ordinary compiler: every file of the folders
// given (or the files themselves) goes through the target's
// LLVMFuzzerTestOneInput, linked in beside this file. A crash, a sanitizer
// report or an abort fails the test; so every seed and every input that once
// crashed stays a test, and every target keeps compiling.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        // A fixed order, so that a failure names the same input every time.
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(path, ec)) {
        inputs.push_back(path);
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path& input : InputsOf(argv[i])) {
            std::ifstream in(input, std::ios::binary);
            if (!in) {
                std::cerr << input.string() << ": cannot open\n";
                return 1;
            }
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // Named before the run, so a crash shows which input it was.
            std::cout << "replaying " << input.string() << std::endl;
            // A copy of exactly Size bytes, so reads past the end are caught.
            std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
            LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
            ++replayed;
        }
    }
    std::cout << replayed << " inputs replayed\n";
    return 0;
}
