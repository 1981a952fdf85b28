/*
 * Stores name/value pairs in declaration order and looks them up by linear scan in either
 * direction. ValueOf ignores ASCII case, and when a name or value repeats, the earlier entry wins.
 */
#include "platform/classes/IdentMap.h"

#include "platform/classes/TextUtil.h"

TIdentMap::TIdentMap(std::initializer_list<std::pair<const char*, std::int64_t>> entries)
{
    for (const auto& [name, value] : entries)
        entries_.emplace_back(name, value);
}

std::optional<std::int64_t> TIdentMap::ValueOf(std::string_view name) const
{
    for (const auto& [n, v] : entries_)
        if (SameText(n, name))
            return v;
    return std::nullopt;
}

const char* TIdentMap::NameOf(std::int64_t value) const
{
    for (const auto& [n, v] : entries_)
        if (v == value)
            return n.c_str();
    return nullptr;
}

const TIdentMap& TIdentMap::Booleans()
{
    // Built once, on the first call, and shared by every boolean property.
    static const TIdentMap map{{"False", 0}, {"True", 1}};
    return map;
}
