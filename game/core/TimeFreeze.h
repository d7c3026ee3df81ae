#pragma once
// Holds on the game's clock. While anything holds it (an ad over the screen, a pause panel) the
// time scale is 0: the hero cannot be hurt and timers and raids wait. When the last hold is let
// go the scale in force before the first one comes back, so a panel that had already frozen the
// game (death, guide) keeps it frozen. Holders are told apart by address; holding twice or
// letting go of a hold never taken changes nothing.
#include <array>
#include <cstddef>

namespace Sylvark {

class TimeFreeze {
public:
    static constexpr size_t kMaxHolders = 8;

    static void hold(const void* owner);
    static void release(const void* owner);
    static bool held(const void* owner);
    static bool any() { return count_ > 0; }
    // Forgets every hold without touching the scale (a new game in the same process).
    static void reset();

private:
    // A fixed list: taking a hold in a frame allocates nothing.
    static inline std::array<const void*, kMaxHolders> owners_{};
    static inline size_t count_ = 0;
    static inline float previous_ = 1.0f;
};

} // namespace Sylvark
