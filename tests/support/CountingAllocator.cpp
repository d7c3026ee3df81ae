/*
 * Replaces the global operator new and delete so that a test can count heap allocations. The
 * throwing forms of new share two helpers, which bump an atomic counter while a flag is raised and
 * then take memory from the C heap. Starting zeroes the counter and raises the flag; stopping
 * lowers it and reads the total. Both are process-wide, so other threads' allocations count too.
 */
#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<bool> g_counting{false};

// A place for a debugger's breakpoint: where a counted allocation comes from.
[[gnu::noinline]] void countedAllocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

void* allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) countedAllocation();
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* allocateAligned(std::size_t n, std::align_val_t a) {
    if (g_counting.load(std::memory_order_relaxed)) countedAllocation();
    const std::size_t al = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment: 20 bytes at 16 become 35 / 16 * 16 =
    // 32.
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
} // namespace

namespace eng::test {
void startCountingAllocations() {
    g_allocations = 0;
    g_counting = true;
}
long long stopCountingAllocations() {
    g_counting = false;
    return g_allocations.load();
}
} // namespace eng::test

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
