#include "app/autoplay/Autoplay.h"

#include "app/autoplay/Brain.h"
#include "app/autoplay/Sight.h"

#include "game/core/PlayeData.h"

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
        objects_ = scene.objectCount();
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
        report(s, scene.time().time);
        brain_.think(s, scene.time().time);
        // A pause nothing on screen can end is a stuck game: say so once, with what is shown.
        frozenFrames_ = s.frozen ? frozenFrames_ + 1 : 0;
        if (frozenFrames_ == kStuckFrames) {
            eng::Log::warn("autoplay: the game has stood still for {} frames | {}", kStuckFrames, status());
            std::cout << "autoplay: the game has stood still | " << status() << std::endl;
        }
    }
    std::string status() const {
        return fmt::format("bot {} | stage {} | keep {} | level {} | gold {} | logs {} | hp {:.0f}/{:.0f} | monsters {} | objects {}",
                           brain_.goal(), last_.stage, last_.keepLevel, last_.level, last_.gold, last_.logs,
                           last_.heroHp, last_.heroMaxHp, last_.monsters.size(), objects_);
    }

private:
    // One log line per level run: what the hero brought in, and how it went.
    void report(const Sight& s, double now) {
        if (s.inLevel == inLevel_) return;
        inLevel_ = s.inLevel;
        if (s.inLevel) {
            tries_ = s.level == runLevel_ ? tries_ + 1 : 1;
            runLevel_ = s.level;
            runSince_ = now;
            eng::Log::info("autoplay: level {} try {} at {:.1f} min | gold {} | weapon {} | shield {} | keep {} | yard {} | "
                           "towers {}/{}",
                           s.level, tries_, now / 60.0, s.gold, Sylvark::PlayeData::GetArms(), Sylvark::PlayeData::GetShield(),
                           s.keepLevel, Sylvark::PlayeData::GetLoggingField(), Sylvark::PlayeData::GetDefenseTowerAttack(),
                           Sylvark::PlayeData::GetDefenseTowerHP());
        } else {
            eng::Log::info("autoplay: level {} {} after {:.1f} min", runLevel_, s.level > runLevel_ ? "won" : "lost",
                           (now - runSince_) / 60.0);
        }
    }

    Brain brain_;
    bool inLevel_ = false;
    int runLevel_ = 0, tries_ = 0;
    double runSince_ = 0.0;
    Sight last_;
    bool done_ = false;
    size_t objects_ = 0;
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
