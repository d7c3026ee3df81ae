#pragma once
// Drives the game's frames. On the desktop a plain loop; in the browser the page's own event
// loop calls each frame (the display's refresh, or as fast as it can), so the call never
// returns there: the page ends with FINISH's exit code.
#include <functional>
#include <optional>

namespace eng {

enum class FramePacing {
    Display,   // a window's buffer swap waits for the display
    RealTime,  // no display to wait for: frames are spaced by the time they step
    Unpaced,   // as fast as possible (tests, benchmarks, bots)
};

struct FrameLoop {
    // Steps one frame; the game time it stepped, or nothing to stop.
    std::function<std::optional<float>()> frame;
    // After the last frame; its result is the exit code.
    std::function<int()> finish;
    // The player can no longer see the game (the page is hidden: true) or sees it again
    // (false); called by platforms whose own window events cannot say so in time.
    std::function<void(bool)> pause;
    // The page is going away (pagehide): progress must be safe now.
    std::function<void()> save;
    FramePacing pacing = FramePacing::Display;
};

int runFrameLoop(FrameLoop loop);

} // namespace eng
