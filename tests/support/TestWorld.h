#pragma once
// A headless world for tests: one scene stepped at a fixed frame time, with the log captured.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <filesystem>
#include <string>

namespace eng::test {

class TestWorld {
public:
    explicit TestWorld(float frameSeconds = 1.0f / 60.0f, uint64_t seed = 1) : frame_(frameSeconds) {
        Log::clearCaptured();
        Random::seed(seed);
        scene_.makeCurrent();
    }
    Scene& scene() { return scene_; }
    GameObject* create(std::string name, Transform* parent = nullptr) { return scene_.createObject(std::move(name), parent); }
    void step(int frames = 1) { scene_.runFrames(frames, frame_); }
    void run(double seconds) { scene_.runFor(seconds, frame_); }
    float frameSeconds() const { return frame_; }

private:
    float frame_;
    Scene scene_;
};

// A fresh directory under the system temp folder, removed when the fixture goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace eng::test
