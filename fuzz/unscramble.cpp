// Unscrambles arbitrary lines under arbitrary keys, and checks that what
// Scramble makes of a line comes back through Unscramble unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/classes/Exceptions.h"
#include "saver/saverutil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte gives the key length, the next bytes the key.
    std::size_t keyLength = data[0] % 64;
    ++data;
    --size;
    if (keyLength > size)
        keyLength = size;
    const std::string key(reinterpret_cast<const char*>(data), keyLength);
    const std::string text(reinterpret_cast<const char*>(data + keyLength), size - keyLength);

    std::string line = text;
    Unscramble(line, key);
    if (line.size() != text.size() / 2)
        std::abort();

    try {
        std::string scrambled = Scramble(text, key);
        if (scrambled.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            std::abort();
        Unscramble(scrambled, key);
        if (scrambled != text)
            std::abort();
    } catch (const Exception&) {
        // A text with a line break, or a byte the key cannot hide.
    }
    return 0;
}
