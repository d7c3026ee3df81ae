// Steady frames of the full home scene allocate nothing: every operator new of this test binary
// is counted, and 600 frames once warm must count zero.
#include "tests/home/HomePilot.h"
#include "tests/home/HomeTestKit.h"

#include "engine/core/Resources.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<bool> g_counting{false};

// A place for a debugger's breakpoint: where a counted allocation came from.
[[gnu::noinline]] void countedAllocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

void* counted(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) countedAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t n, std::align_val_t a) {
    if (g_counting.load(std::memory_order_relaxed)) countedAllocation();
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace hometest {
namespace {

class HomeAllocations : public StoreTest {
protected:
    void launch() {
        eng::Prefab home = eng::Resources::load("Sylvark/Scenes/Home");
        ASSERT_TRUE(home);
        ASSERT_NE(scene().instantiate(home), nullptr);
        step();
    }
    // Allocations over `frames` frames.
    long long count(int frames) {
        g_allocations = 0;
        g_counting = true;
        step(frames);
        g_counting = false;
        return g_allocations.load();
    }
};

TEST_F(HomeAllocations, AFrameAtRestAllocatesNothing) {
    launch();
    step(600);  // warm: pools, scratch buffers and caches have their size
    EXPECT_EQ(count(600), 0);
}

} // namespace
} // namespace hometest
