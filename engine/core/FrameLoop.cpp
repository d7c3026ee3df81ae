/*
 * Steps frames back to back until one returns no time, sleeping between them only under RealTime
 * pacing.
 */
#include "engine/core/FrameLoop.h"

#include <chrono>
#include <thread>

namespace eng {

int runFrameLoop(FrameLoop loop) {
    using Clock = std::chrono::steady_clock;
    auto nextFrame = Clock::now();
    while (std::optional<float> dt = loop.frame()) {
        if (loop.pacing != FramePacing::RealTime) continue;
        // Counted from the previous deadline, not from now, so a slightly late frame shortens the
        // next sleep.
        nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*dt));
        auto now = Clock::now();
        if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
        else if (now - nextFrame > std::chrono::milliseconds(250)) nextFrame = now;  // don't sprint to catch up
    }
    return loop.finish();
}

} // namespace eng
