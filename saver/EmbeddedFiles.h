#pragma once

#include <string_view>

// The files of forms/ that the build puts into the program (form files and
// their pictures), by file name; empty for a name it does not hold.
std::string_view EmbeddedFile(std::string_view name);
