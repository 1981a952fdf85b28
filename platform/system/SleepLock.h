#pragma once

// A screen-saver host that delays the system's sleep until the screen is
// locked (xss-lock --transfer-sleep-lock) passes a descriptor in
// $XSS_SLEEP_LOCK_FD; the system sleeps once every copy of it is closed.
// The saver closes its copy once it holds the grabs and covers the screen.
class TSleepLock {
public:
    // Closes the inherited descriptor, once; later calls, or a missing or
    // malformed variable, do nothing. Only a descriptor above standard error
    // is closed, so a bad value cannot close the program's own streams.
    static void Release();
};
