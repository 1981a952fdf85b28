#pragma once

// The saver's side of its link to the lock guard (see LockGuard): one byte
// per message over a socket the guard made. Every call is a no-op without a
// guard, or once the guard is gone; none raises SIGPIPE.
class TGuardLink {
public:
    // The guard hands the saver its end of the link.
    static void Attach(int descriptor);
    static bool Attached();

    // Before taking the grabs: a guard that covers the screen lets its own
    // grabs go and stops raising its cover. Waits for its answer, at most
    // a second.
    static void Handover();
    // With a password in force (Locked) a death of the saver makes the
    // guard lock again; without one (Unlocked), or once the password is
    // accepted, the guard ends with the saver.
    static void Locked();
    static void Unlocked();
    // The saver's window is up over the screen: a guard that covers it
    // after an earlier saver's death lets its own cover go.
    static void Covered();

    // The bytes on the wire, for the guard.
    static constexpr char MsgHandover = 'H';
    static constexpr char MsgLocked = 'L';
    static constexpr char MsgUnlocked = 'U';
    static constexpr char MsgCovered = 'C';
    static constexpr char MsgAck = 'A';
};
