#pragma once

#include <string>
#include <string_view>

// Compares two names as form files and component lookups do: only the ASCII
// letters a to z and A to Z are taken as equal; every other byte must match.
bool SameText(std::string_view a, std::string_view b);

// Text as a form file writes it: 'text' with '' for a quote, bytes outside
// printable ASCII as #code, and '' for the empty text.
std::string QuotedFormText(std::string_view text);

// Overwrites every byte of Text's buffer, up to its capacity, with zeros in
// a way the compiler may not drop, and empties it: for texts that held a
// secret.
void WipeString(std::string& text);
