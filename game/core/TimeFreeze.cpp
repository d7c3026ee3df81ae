/*
 * Keeps the holders' addresses packed at the front of a fixed array and the engine's time scale at
 * 0 while there are some. hold() saves the scale it replaces and the last release() puts it back.
 */
#include "game/core/TimeFreeze.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Sylvark {

void TimeFreeze::hold(const void* owner) {
    if (held(owner)) return;
    if (count_ == kMaxHolders) {
        eng::Log::warn("time freeze: more than {} holders; this one is ignored", kMaxHolders);
        return;
    }
    // Only the first hold saves the scale; a second would save 0.
    if (count_ == 0) previous_ = eng::Time::timeScale();
    owners_[count_++] = owner;
    eng::Time::setTimeScale(0.0f);
}

void TimeFreeze::release(const void* owner) {
    const auto end = owners_.begin() + static_cast<std::ptrdiff_t>(count_);
    const auto it = std::find(owners_.begin(), end, owner);
    if (it == end) return;
    // Closes the gap, so the first count_ entries stay the live ones.
    std::copy(it + 1, end, it);
    if (--count_ == 0) eng::Time::setTimeScale(previous_);
}

bool TimeFreeze::held(const void* owner) {
    const auto end = owners_.begin() + static_cast<std::ptrdiff_t>(count_);
    return std::find(owners_.begin(), end, owner) != end;
}

void TimeFreeze::reset() {
    count_ = 0;
    previous_ = 1.0f;
}

} // namespace Sylvark
