#include "saver/SecretText.h"

#include <sodium.h>

#include <algorithm>
#include <mutex>

#include "platform/classes/Exceptions.h"

void InitSodium()
{
    static std::once_flag once;
    static int result = -1;
    std::call_once(once, [] { result = sodium_init(); });
    if (result < 0)
        throw Exception("The password library could not start");
}

void WipeText(std::string& text, std::size_t keep)
{
    keep = std::min(keep, text.size());
    // Growing to the capacity never reallocates, so the whole buffer the
    // text has used is overwritten before it is shortened.
    text.resize(text.capacity());
    sodium_memzero(text.data() + keep, text.size() - keep);
    text.resize(keep);
}
