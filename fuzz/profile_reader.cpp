// Feeds arbitrary bytes to the settings-file reader and writer. Beyond not
// crashing, a write must read back as written and must not change another key.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/IniFile.h"
#include "platform/system/ProfileText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TProfileText text(std::string(reinterpret_cast<const char*>(data), size));
    const auto image = text.Find("ScreenSaver.Kolvane", "UserImage");
    if (auto flag = text.Find("ScreenSaver.Kolvane", "UseUserImage"))
        TIniFile::ParseInteger(*flag, 0);

    if (!text.Set("ScreenSaver.Kolvane", "PWD", " stored form "))
        std::abort();
    if (text.Find("ScreenSaver.Kolvane", "PWD") != " stored form ")
        std::abort();
    if (text.Find("ScreenSaver.Kolvane", "UserImage") != image)
        std::abort();

    if (!text.Set("Another Section", "Key", "v") || text.Find("Another Section", "Key") != "v")
        std::abort();
    return 0;
}
