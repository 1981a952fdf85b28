/*
 * Finds a handler entry by a linear SameText scan, where the first match wins. Bind runs that
 * entry's binder on the root, giving an empty std::any when no name matches.
 */
#include "platform/classes/HandlerTable.h"

#include "platform/classes/TextUtil.h"

std::any THandlerTable::Bind(const std::string& name, TComponent& root) const
{
    const Entry* e = Find(name);
    return e ? e->Binder(root) : std::any{};
}

const THandlerTable::Entry* THandlerTable::Find(const std::string& name) const
{
    for (const auto& e : entries_)
        if (SameText(e.Name, name))
            return &e;
    return nullptr;
}
