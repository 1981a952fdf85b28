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
