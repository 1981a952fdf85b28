#pragma once

#include <string>

class Backend;

// What makes saver mode a screen lock, around the saver window's life. The
// program's entry and the saver window call these in this order; each step
// is safe without a guard or a screen-saver host.
class TSaverLock {
public:
    // Before anything is read: no core dumps or tracing, and the
    // single-instance lock of this display, held for the process's life
    // (and its guard's). False only when another copy holds it: the program
    // then ends silently. A window merely titled like ours counts for
    // nothing here; where no lock can be made at all the saver runs, with a
    // line on stderr, as a lock that runs beats none.
    static bool ClaimInstance(const std::string& display);

    // Before the saver window shows: a covering guard lets its grabs go,
    // then both grabs are taken, retried about once a second for five
    // seconds while another client holds one. False, with one line on
    // stderr, when they cannot be had: the program shows nothing and ends
    // with a non-zero status, as a covered screen whose keys reach a hidden
    // window is worse than none. Also names on stderr the keyboard map's
    // grab-breaking keys.
    static bool TakeInput(Backend& backend);

    // Once the password setting is read: whether the guard must lock again
    // should this process die.
    static void Armed(bool passwordInForce);
    // The window covers the screen and holds the grabs: a guard covering
    // the screen lets go, and a screen-saver host waiting to suspend may go
    // on.
    static void Covered();

    // The saver ends normally (the password accepted, or none in force):
    // its guard ends with it.
    static void Ending();
};
