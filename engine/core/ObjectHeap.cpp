#include "engine/core/ObjectHeap.h"

#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Under the address sanitizer every block comes from the general heap, so a use after free
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define SYLVARK_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SYLVARK_PLAIN_HEAP 1
#endif
#endif

namespace eng {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;              // bigger blocks come from the general heap
constexpr std::size_t kRegionBytes = 2u << 20;      // one huge page
constexpr std::size_t kClasses = kLargest / kGrain;
// A pool takes spans of this size from the regions and fills each in creation order.
constexpr std::size_t kSpanBytes = 64u << 10;

struct FreeBlock {
    FreeBlock* next;
};

class Regions {
public:
    void* take(std::size_t bytes, ObjectHeap::Pool pool) {
        const std::size_t cls = (bytes + kGrain - 1) / kGrain - 1;
        std::lock_guard lock(mutex_);
        Pool& p = pools_[pool];
        if (FreeBlock* b = p.free[cls]) {
            p.free[cls] = b->next;
            return b;
        }
        const std::size_t size = (cls + 1) * kGrain;
        if (static_cast<std::size_t>(p.end - p.next) < size) {
            if (static_cast<std::size_t>(end_ - next_) < kSpanBytes && !grow()) throw std::bad_alloc();
            p.next = next_;
            p.end = next_ + kSpanBytes;
            next_ += kSpanBytes;
        }
        void* block = p.next;
        p.next += size;
        return block;
    }
    void give(void* block, std::size_t bytes, ObjectHeap::Pool pool) noexcept {
        const std::size_t cls = (bytes + kGrain - 1) / kGrain - 1;
        std::lock_guard lock(mutex_);
        auto* b = static_cast<FreeBlock*>(block);
        b->next = pools_[pool].free[cls];
        pools_[pool].free[cls] = b;
    }

private:
    bool grow() {
        char* region = nullptr;
#if defined(__linux__)
        // Aligned to the huge page, so the kernel can back it with one.
        void* raw = mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) return false;
        auto base = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (base + kRegionBytes - 1) & ~(std::uintptr_t(kRegionBytes) - 1);
        if (aligned > base) munmap(raw, aligned - base);
        const std::uintptr_t tail = aligned + kRegionBytes;
        if (base + 2 * kRegionBytes > tail) munmap(reinterpret_cast<void*>(tail), base + 2 * kRegionBytes - tail);
        region = reinterpret_cast<char*>(aligned);
        // A huge page is cleared whole on first touch, which would cost every start-up; the
        // first region (a scene of a few thousand objects) does well without one.
        if (regionCount_++ > 0) madvise(region, kRegionBytes, MADV_HUGEPAGE);
#else
        region = static_cast<char*>(::operator new(kRegionBytes, std::nothrow));
        if (!region) return false;
#endif
        next_ = region;
        end_ = region + kRegionBytes;
        return true;
    }

    std::mutex mutex_;
    struct Pool {
        FreeBlock* free[kClasses] = {};
        char* next = nullptr;  // the rest of its current span
        char* end = nullptr;
    };
    Pool pools_[ObjectHeap::kPools];
    char* next_ = nullptr;
    char* end_ = nullptr;
    int regionCount_ = 0;
};

// Never destroyed: blocks may be released by handles that outlive every static.
Regions& regions() {
    static Regions* r = new Regions;
    return *r;
}

} // namespace

void* ObjectHeap::allocate(std::size_t bytes, Pool pool) {
#if !defined(SYLVARK_PLAIN_HEAP)
    if (bytes > 0 && bytes <= kLargest) return regions().take(bytes, pool);
#endif
    return ::operator new(bytes);
}

void ObjectHeap::deallocate(void* p, std::size_t bytes, Pool pool) noexcept {
    if (!p) return;
#if !defined(SYLVARK_PLAIN_HEAP)
    if (bytes > 0 && bytes <= kLargest) {
        regions().give(p, bytes, pool);
        return;
    }
#endif
    ::operator delete(p, bytes);
}

} // namespace eng
