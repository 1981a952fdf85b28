#pragma once

// Keeps the screen locked when the saver dies. Before anything is parsed or
// drawn, Start splits the process: the child returns and goes on to be the
// saver; the parent stays behind as the guard, a small loop on Xlib alone
// that draws nothing of the kit, parses nothing and reads no file of ours.
//
// While the saver reports a password in force (Locked), a death of the
// saver by a signal, an exit or a lost display makes the guard cover the
// screen with a black override-redirect window at once, take the keyboard
// and pointer grabs, and start a new saver: another child that returns from
// Start as the first did. The new saver asks for the grabs (Handover) before
// taking them, and reports Covered once its window is up; then the guard
// lets its cover go. When the saver ends unlocked (the password accepted, or
// none in force), the guard ends with the saver's exit status. When the
// guard is killed, the saver runs on and keeps its lock.
class LockGuard {
public:
    // Call once, in saver mode, before anything is read. Without fork (or
    // where it fails) the saver runs unguarded. The saver talks to its
    // guard through TGuardLink.
    static void Start();
};
