#pragma once
// Runs the game: opens the store and (unless headless) the window, then steps frames until
// asked to stop, paced to real time unless --fast.
#include "app/GameSetup.h"
#include "app/Options.h"

#include "engine/runtime/Runtime.h"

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
    void printStatus(const eng::Scene& scene, double wallSeconds) const;

    Options opt_;
    eng::Runtime runtime_;             // input, replay, store, resources, HTTP and audio of the run
    std::vector<StatusField> status_;  // the game's and the bot's fields of the status line
    bool inMemory_ = false;  // no data directory: nothing is written
};

} // namespace app
