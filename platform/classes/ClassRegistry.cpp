/*
 * Keeps name and factory pairs in a vector searched front to back with SameText. Registering a
 * name already present replaces that factory in place and keeps its position, so each name appears
 * at most once.
 */
#include "platform/classes/ClassRegistry.h"

#include "platform/classes/TextUtil.h"

void TClassRegistry::Register(const std::string& className, Factory factory)
{
    for (auto& [name, f] : classes_)
        if (SameText(name, className)) {
            f = std::move(factory);
            return;
        }
    classes_.emplace_back(className, std::move(factory));
}

const TClassRegistry::Factory* TClassRegistry::Find(const std::string& className) const
{
    for (const auto& [name, f] : classes_)
        if (SameText(name, className))
            return &f;
    return nullptr;
}
