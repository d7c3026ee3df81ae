#pragma once
// Runs the game: opens the store and (unless headless) the window, then steps frames until
// asked to stop, paced to real time unless --fast.
#include "app/Options.h"

#include <string>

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
    bool inMemory_ = false;  // no data directory: nothing is written
};

} // namespace app
