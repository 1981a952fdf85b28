#pragma once

#include <optional>
#include <string>

// One running copy per name, that no other program can fake: an exclusive
// flock on a private file in $XDG_RUNTIME_DIR (or, where that is unset or
// unsafe, in a private directory of the user under /tmp). The kernel drops
// the lock when the last process holding the descriptor ends, so a crash
// never leaves a stale lock, and two starts at the same instant cannot both
// win.
class TInstanceLock {
public:
    enum class TOutcome { Acquired, HeldElsewhere, Unavailable };

    // Takes the lock called Name (any text; characters other than letters,
    // digits, '.', '-' and '_' become '_'). Problem says why on Unavailable.
    static TOutcome Acquire(const std::string& name, std::optional<TInstanceLock>& lock, std::string& problem);
    // Takes over a lock whose descriptor a predecessor passed on; nothing
    // when Descriptor holds no lock that this process may take.
    static std::optional<TInstanceLock> Adopt(int descriptor);
    // The lock file's path for Name, where Acquire would put it; empty when
    // no safe directory is known.
    static std::string PathFor(const std::string& name);

    TInstanceLock(TInstanceLock&& other) noexcept;
    TInstanceLock& operator=(TInstanceLock&& other) noexcept;
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;
    ~TInstanceLock();

    int Descriptor() const { return descriptor_; }
    // Lets a program this process executes inherit the descriptor, and so
    // share the lock; off by default.
    void InheritAcrossExec(bool inherit);

private:
    explicit TInstanceLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};
