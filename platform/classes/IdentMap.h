#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Names for integer values, as a form file writes them: the values of an
// enumeration, the elements of a set (by bit number), or colour constants.
class TIdentMap {
public:
    TIdentMap(std::initializer_list<std::pair<const char*, std::int64_t>> entries);

    // The value of Name (ASCII case ignored).
    std::optional<std::int64_t> ValueOf(std::string_view name) const;
    // The first name of Value, or nullptr.
    const char* NameOf(std::int64_t value) const;

    // False and True.
    static const TIdentMap& Booleans();

private:
    std::vector<std::pair<std::string, std::int64_t>> entries_;
};
