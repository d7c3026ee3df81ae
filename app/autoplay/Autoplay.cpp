#include "app/autoplay/Autoplay.h"

#include "app/autoplay/Brain.h"
#include "app/autoplay/Sight.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <fmt/format.h>

#include <iostream>

namespace autoplay {
namespace {

// The level whose stored number means the last level has been won.
constexpr int kFinalLevelStored = 31;

class AutoplaySystem : public eng::SceneSystem {
public:
    AutoplaySystem() { order = 500; }  // after the frame's routines, before the store commits
    void onAfterRoutines(eng::Scene& scene, float) override {
        const Sight s = look(scene);
        last_ = s;
        if (s.level >= kFinalLevelStored) {
            if (!done_) {
                done_ = true;
                const std::string line = fmt::format("autoplay: level {} won after {:.1f} min of game time | {}",
                                                     kFinalLevelStored - 1, scene.time().time / 60.0, status());
                eng::Log::info("{}", line);
                std::cout << line << std::endl;
                eng::Input::instance().injectQuit();
            }
            return;
        }
        brain_.think(s, scene.time().time);
        // A pause nothing on screen can end is a stuck game: say so once, with what is shown.
        frozenFrames_ = s.frozen ? frozenFrames_ + 1 : 0;
        if (frozenFrames_ == kStuckFrames) {
            eng::Log::warn("autoplay: the game has stood still for {} frames | {}", kStuckFrames, status());
            std::cout << "autoplay: the game has stood still | " << status() << std::endl;
        }
    }
    std::string status() const {
        return fmt::format("bot {} | stage {} | keep {} | level {} | gold {} | logs {} | hp {:.0f}/{:.0f} | monsters {}",
                           brain_.goal(), last_.stage, last_.keepLevel, last_.level, last_.gold, last_.logs,
                           last_.heroHp, last_.heroMaxHp, last_.monsters.size());
    }

private:
    Brain brain_;
    Sight last_;
    bool done_ = false;
    long frozenFrames_ = 0;
    static constexpr long kStuckFrames = 3600;
};

} // namespace

void install(eng::Scene& scene) {
    if (!scene.system<AutoplaySystem>()) scene.addSystem(std::make_shared<AutoplaySystem>());
    eng::Log::info("autoplay: the bot plays");
}

std::string status(const eng::Scene& scene) {
    const auto* bot = scene.system<AutoplaySystem>();
    return bot ? bot->status() : std::string("bot off");
}

} // namespace autoplay
