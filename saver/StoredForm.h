#pragma once

#include <string_view>

class TClassRegistry;
class TComponent;

// The component classes the program's form files use.
const TClassRegistry& SaverClasses();

// Reads the built-in form file FileName (from forms/) into Form, binding its
// handlers to Form's own. A form file missing from the program is an
// EReadError; a broken one is the form reader's error.
void ReadStoredForm(TComponent& form, std::string_view fileName);
