#include "engine/core/RoutineFrames.h"

#include <array>
#include <new>
#include <vector>

namespace eng::detail {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kSizes = 32;  // up to 2 KiB

// Under the address sanitizer a reused frame would hide a use after the routine ended.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeFrames {
    std::array<std::vector<void*>, kSizes> bySize;
};

// Never destroyed: a routine may end in a static's destructor, after the thread's own objects
// are gone. What it holds is the thread's until the process ends.
FreeFrames& freeFrames() {
    thread_local FreeFrames* frames = new FreeFrames;
    return *frames;
}

std::size_t sizeClass(std::size_t bytes) { return (bytes + kStep - 1) / kStep; }  // 1.. for bytes > 0

} // namespace

void* allocateRoutineFrame(std::size_t bytes) {
    const std::size_t c = sizeClass(bytes);
    if (!kPooled || c == 0 || c > kSizes) return ::operator new(bytes);
    std::vector<void*>& list = freeFrames().bySize[c - 1];
    if (list.empty()) return ::operator new(c * kStep);
    void* f = list.back();
    list.pop_back();
    return f;
}

void freeRoutineFrame(void* frame, std::size_t bytes) noexcept {
    if (!frame) return;
    const std::size_t c = sizeClass(bytes);
    if (!kPooled || c == 0 || c > kSizes) {
        ::operator delete(frame);
        return;
    }
    std::vector<void*>& list = freeFrames().bySize[c - 1];
    try {
        if (list.capacity() == list.size()) list.reserve(list.size() * 2 + 16);
        list.push_back(frame);
    } catch (const std::bad_alloc&) {
        ::operator delete(frame);
    }
}

} // namespace eng::detail
