#pragma once
// Where scene objects and components live. The frame walks thousands of components through
// pointers; from the general heap they end up scattered over many pages among strings and
// vectors, so every call can miss the cache and the address translation cache both. Here they
// come from large regions (huge pages past the first) in creation order, and components that
// take a frame or fixed step apart from all the rest: the walk over them reads memory front to
// back and no quiet component or object lies in between. Freed blocks are kept per size for the next block
// of that size and pool; the regions are never given back, so a weak handle released late (even
// after its scene) always releases into valid memory. Any thread may allocate or free.
#include <cstddef>
#include <new>

namespace eng {

class ObjectHeap {
public:
    enum Pool { kStepping, kStill, kPools };
    static void* allocate(std::size_t bytes, Pool pool);
    static void deallocate(void* p, std::size_t bytes, Pool pool) noexcept;
};

// For std::allocate_shared: the object and its reference counts in one block from the heap.
template <class T, ObjectHeap::Pool P = ObjectHeap::kStill>
struct ObjectAllocator {
    using value_type = T;
    template <class U> struct rebind {
        using other = ObjectAllocator<U, P>;
    };
    ObjectAllocator() = default;
    template <class U> ObjectAllocator(const ObjectAllocator<U, P>&) noexcept {}
    T* allocate(std::size_t n) {
        if constexpr (alignof(T) > alignof(std::max_align_t)) {
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        } else {
            return static_cast<T*>(ObjectHeap::allocate(n * sizeof(T), P));
        }
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > alignof(std::max_align_t)) {
            ::operator delete(p, n * sizeof(T), std::align_val_t(alignof(T)));
        } else {
            ObjectHeap::deallocate(p, n * sizeof(T), P);
        }
    }
    template <class U> bool operator==(const ObjectAllocator<U, P>&) const noexcept { return true; }
};

} // namespace eng
