#include "tools/spritetool/ToolFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/spritetool/ToolError.h"

namespace {
std::string SystemError()
{
    return std::strerror(errno);
}
} // namespace

std::vector<std::uint8_t> TToolFiles::ReadBytes(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw EToolError(path, "is a directory");
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EToolError(path, "cannot open: " + SystemError());
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw EToolError(path, "cannot read");
    if (static_cast<std::uintmax_t>(size) > MaxInputBytes)
        throw EToolError(path, "file too large (" + std::to_string(size) + " bytes)");
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw EToolError(path, "cannot read");
    return bytes;
}

std::string TToolFiles::ReadText(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void TToolFiles::WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw EToolError(path, "cannot write: " + SystemError());
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            throw EToolError(path, "cannot write");
        }
    }
    // A file that is rewritten keeps its permissions.
    std::error_code ec;
    const auto existing = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::is_regular_file(existing))
        std::filesystem::permissions(temporary, existing.permissions(), ec);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string problem = SystemError();
        std::remove(temporary.c_str());
        throw EToolError(path, "cannot write: " + problem);
    }
}

void TToolFiles::WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}
