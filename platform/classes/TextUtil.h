#pragma once

#include <string_view>

// Compares two names as form files and component lookups do: only the ASCII
// letters a to z and A to Z are taken as equal; every other byte must match.
bool SameText(std::string_view a, std::string_view b);
