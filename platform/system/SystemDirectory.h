#pragma once

#include <string>
#include <string_view>

// The directory that holds the program's settings, registry and
// master-password files: $KOLVANE_HOME if set, else $XDG_CONFIG_HOME/kolvane,
// else ~/.config/kolvane. It is not created here; writers create it.
class TSystemDirectory {
public:
    // The directory as configured, possibly with a trailing '/'.
    static std::string Path();
    // A bare file name (one without '/') placed in Path(); any other name is
    // returned unchanged.
    static std::string Resolve(std::string_view fileName);
};
