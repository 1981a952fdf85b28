#pragma once

#include <string_view>
#include <vector>

#include "platform/classes/PropInfo.h"

// The published properties of a class in stored order: those of its base
// class first, then its own.
class TPropertyList {
public:
    TPropertyList() = default;
    explicit TPropertyList(std::vector<TPropInfo> own) : props_(std::move(own)) {}
    TPropertyList(const TPropertyList& inherited, std::vector<TPropInfo> own);

    // The property of that name (ASCII case ignored), or nullptr.
    const TPropInfo* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(props_.size()); }
    auto begin() const { return props_.begin(); }
    auto end() const { return props_.end(); }

private:
    std::vector<TPropInfo> props_;
};
