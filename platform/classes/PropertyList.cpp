/*
 * Builds a class's property table by copying the base class's table and appending its own entries.
 * Lookup by name is a linear scan that ignores ASCII case.
 */
#include "platform/classes/PropertyList.h"

#include "platform/classes/TextUtil.h"

TPropertyList::TPropertyList(const TPropertyList& inherited, std::vector<TPropInfo> own) : props_(inherited.props_)
{
    // The own entries follow the inherited ones, so Find returns the base class's property when
    // both use the same name.
    props_.insert(props_.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
}

const TPropInfo* TPropertyList::Find(std::string_view name) const
{
    for (const auto& p : props_)
        if (SameText(p.Name, name))
            return &p;
    return nullptr;
}
