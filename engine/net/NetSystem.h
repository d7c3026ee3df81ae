#pragma once
// Joins the HTTP client to the frame: finished requests complete (and their callbacks run) in
// the input step, on the main thread, without the frame ever waiting on the network.
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/net/Http.h"

#include <memory>

namespace eng {

class NetSystem : public SceneSystem {
public:
    NetSystem() { order = -90; }
    void onInput(Scene&) override { Http::poll(); }
    static NetSystem& ensure(Scene& scene) { return scene.ensureSystem<NetSystem>(); }
};

// In a routine: `auto req = Http::get(url); co_await eng::request(req);` resumes on the first
// frame after the request finished (successfully or not).
inline WaitAwaiter request(std::shared_ptr<HttpRequest> req) {
    return until([req = std::move(req)] { return !req || req->done(); });
}

} // namespace eng
