// Feeds arbitrary bytes to the registry-file reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/RegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TRegistryFile registry(std::string(reinterpret_cast<const char*>(data), size));
    std::int32_t value = 0;
    // Opening the key may succeed or fail for any bytes; either way the reads below, including one
    // with an empty value name, must return without crashing.
    if (registry.OpenKey("Control Panel\\desktop")) {
        registry.ReadInteger("ScreenSaveUsePassword", value);
        registry.ReadInteger("", value);
    } else if (registry.ReadInteger("ScreenSaveUsePassword", value) != TRegistryRead::rrNoKey) {
        std::abort();
    }
    // After CloseKey no key is open, so a read must report rrNoKey whichever branch ran above.
    registry.CloseKey();
    if (registry.ReadInteger("ScreenSaveUsePassword", value) != TRegistryRead::rrNoKey)
        std::abort();
    return 0;
}
