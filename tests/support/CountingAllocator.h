#pragma once

// Replaces the global operator new and delete so that a test binary can count
// every allocation it makes. Include it in exactly one source file of that
// binary; AllocationCount() is the number of allocations so far.

#include <atomic>
#include <cstdlib>
#include <new>

namespace CountingAllocator {
inline std::atomic<long> allocations{0};
} // namespace CountingAllocator

inline long AllocationCount()
{
    return CountingAllocator::allocations.load();
}

void* operator new(std::size_t size)
{
    CountingAllocator::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
