#pragma once

#include <cstddef>
#include <string>

// Starts the password library once; raises Exception when it cannot start.
void InitSodium();

// Overwrites a text's bytes from Keep on, up to its capacity, and shortens
// it to Keep characters (to nothing by default).
void WipeText(std::string& text, std::size_t keep = 0);
