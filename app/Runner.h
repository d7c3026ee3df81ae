#pragma once
// Runs the game: opens the store and (unless headless) the window, then steps frames until
// asked to stop, paced to real time unless --fast.
#include "app/GameSetup.h"
#include "app/Options.h"

#include "engine/runtime/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace app {

class Runner {
public:
    explicit Runner(Options options) : opt_(std::move(options)) {}
    // The process exit code: 0 success, 1 failure (after a one-line reason on stderr).
    int run();

private:
    bool prepareDataDir();
    bool openStore();
    bool applySetPrefs();

    Options opt_;
    // Input, replay, store, resources, HTTP and audio of the run. On the heap: in the browser the
    // frame loop outlives this call's stack.
    std::unique_ptr<eng::Runtime> runtime_ = std::make_unique<eng::Runtime>();
    bool inMemory_ = false;  // no data directory: nothing is written
};

} // namespace app
