/*
 * Keeps the declared binary and integer properties in two lists, in declaration order, each
 * searched front to back with SameText. If one name is declared twice in a list, the first
 * declaration is the one found.
 */
#include "platform/classes/Filer.h"

#include "platform/classes/TextUtil.h"

void TFiler::DefineBinaryProperty(std::string name, std::function<void(TStream&)> reader,
                                  std::function<void(TStream&)> writer, bool hasData)
{
    properties_.push_back({std::move(name), std::move(reader), std::move(writer), hasData});
}

const TBinaryProperty* TFiler::Find(const std::string& name) const
{
    for (const auto& p : properties_)
        if (SameText(p.Name, name))
            return &p;
    return nullptr;
}

void TFiler::DefineIntegerProperty(std::string name, std::function<void(std::int32_t)> reader,
                                   std::function<std::int32_t()> writer, bool hasData)
{
    // Kept apart from the binary properties, so FindInteger never returns a binary property of the
    // same name.
    integers_.push_back({std::move(name), std::move(reader), std::move(writer), hasData});
}

const TIntegerProperty* TFiler::FindInteger(const std::string& name) const
{
    for (const auto& p : integers_)
        if (SameText(p.Name, name))
            return &p;
    return nullptr;
}
