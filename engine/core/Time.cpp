/*
 * Forwards the time getters and the scale setter to the TimeState of the current scene, looked up
 * afresh on each call, so the values follow a change of scene.
 */
#include "engine/core/Time.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace eng {

TimeState& Time::state() {
    Scene* s = Scene::current();
    static TimeState orphan;  // no scene yet: reads give zeros rather than crashing
    return s ? s->time() : orphan;
}
float Time::deltaTime() { return state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::timeScale() { return state().timeScale; }
// A negative scale becomes 0, which stops scaled time instead of running it backwards.
void Time::setTimeScale(float scale) { state().timeScale = std::max(0.0f, scale); }
float Time::time() { return static_cast<float>(state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
long long Time::frameCount() { return state().frameCount; }

} // namespace eng
