/*
 * Makes one run's input, replay, store and resources the current ones, and puts the former ones
 * back when the run ends. Runs nest like a stack: the innermost must end first.
 */
#include "engine/runtime/Runtime.h"

#include "engine/audio/Audio.h"
#include "engine/core/Paths.h"
#include "engine/core/RunLocal.h"
#include "engine/net/Http.h"

namespace eng {
namespace {
Runtime* g_current = nullptr;
} // namespace

// The run's own objects are declared ahead of the previous pointers, so they are fully built
// before install() publishes them.
Runtime::Runtime()
    : previous_(g_current),
      previousInput_(RunLocal<Input>::install(&input_)),
      previousReplay_(RunLocal<Replay>::install(&replay_)),
      previousStore_(RunLocal<Prefs>::install(&store_)),
      previousResources_(RunLocal<ResourceRegistry>::install(&resources_)) {
    g_current = this;
}

Runtime::~Runtime() {
    // Requests and voices started in this run would call back into what ends with it.
    Http::cancelAll();
    Audio::endRun();
    // Replay and store are shut down while this run's instances are still installed.
    replay_.stop();
    store_.close();
    Paths::clearOverrides();
    RunLocal<ResourceRegistry>::install(previousResources_);
    RunLocal<Prefs>::install(previousStore_);
    RunLocal<Replay>::install(previousReplay_);
    RunLocal<Input>::install(previousInput_);
    g_current = previous_;
}

Runtime* Runtime::current() { return g_current; }

} // namespace eng
