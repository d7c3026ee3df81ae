#pragma once
// What one run of the game shares: the input, the replay, the saved-progress store, the
// resource registry, HTTP and audio. The runner makes one for the game; the test main makes a
// fresh one for every test, so no test sees what another left behind. While a Runtime lives,
// Input::instance(), Replay::instance(), Prefs::instance() and Resources are its own; when it
// ends, the one it replaced comes back.
//
// The folders set for the run (data, content) are forgotten when it ends.
//
// The audio device and libcurl are process-wide (SDL and curl own them): the Runtime does not
// reopen them, it ends their run state instead (voices stopped, volumes full, transfers
// cancelled).
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/prefs/Prefs.h"

namespace eng {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Input& input() { return input_; }
    Replay& replay() { return replay_; }
    Prefs& store() { return store_; }
    ResourceRegistry& resources() { return resources_; }

    // The innermost live one; null when none is.
    static Runtime* current();

private:
    Input input_;
    Replay replay_;
    Prefs store_;
    ResourceRegistry resources_;
    Runtime* previous_;
    Input* previousInput_;
    Replay* previousReplay_;
    Prefs* previousStore_;
    ResourceRegistry* previousResources_;
};

} // namespace eng
