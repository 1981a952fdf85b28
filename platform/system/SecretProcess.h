#pragma once

#include <string>

// Keeps what this process holds in memory (a typed password, the stored
// password's hash) from other processes of the same user: no core dump is
// written, and the process cannot be traced or have its memory read through
// /proc. Children it forks inherit both. False, with Problem set, when either
// could not be set; the caller goes on, as a lock that runs is better than
// none.
bool MakeProcessSecret(std::string& problem);
