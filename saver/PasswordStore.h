#pragma once

#include <string>
#include <string_view>

// The stored form of a password: empty for an empty one, else an Argon2id
// digest string that carries its salt and parameters.
std::string HashPassword(std::string_view password);
// True when both are empty, or when the typed text gives the stored digest.
// A malformed stored form, or one whose parameters exceed what this program
// writes, never matches. The typed text is only read, never copied.
bool PasswordMatches(std::string_view stored, std::string_view typed);
