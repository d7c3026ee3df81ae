#include "app/autoplay/Autoplay.h"

#include "app/autoplay/Brain.h"
#include "app/autoplay/Novice.h"
#include "app/autoplay/Sight.h"

#include "game/core/PlayeData.h"
#include "game/services/ads/HouseAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iostream>

namespace autoplay {
namespace {

// The level whose stored number means the last level has been won.
constexpr int kFinalLevelStored = 31;

// The opening's figures, as a player would note them on a watch (ads and paused panels count):
// when the keep and the logging yard stood, how often the hero died and how many interstitials
// covered the screen in the first ten minutes, and how often he died at home before the portal
// door stood.
class OpeningWatch {
public:
    static constexpr double kOpening = 600.0;
    static constexpr int kKeepStage = 1, kYardStage = 2, kDoorStage = 7;

    void observe(const Sight& s, double now) {
        if (s.stage >= kKeepStage && keepAt_ < 0.0) keepAt_ = now;
        if (s.stage >= kYardStage && yardAt_ < 0.0) yardAt_ = now;
        const bool dead = !s.heroPresent || s.heroHp <= 0.0f;
        if (dead && !wasDead_) {
            if (now < kOpening) ++deaths_;
            if (!s.inLevel && s.stage < kDoorStage) ++homeDeathsBeforeDoor_;
            eng::Log::info("autoplay: the hero fell {} at {:.2f} min (stage {}, hp {:.0f}/{:.0f}, {} monsters)",
                           s.inLevel ? "in a level" : "at home", now / 60.0, s.stage, s.heroHp, s.heroMaxHp, s.monsters.size());
        }
        wasDead_ = dead;
        auto* house = dynamic_cast<HouseAdNetwork*>(&AdNetwork::current());
        const bool ad = house && house->overlay() == HouseAdNetwork::Overlay::Interstitial;
        if (ad && !wasAd_ && now < kOpening) ++interstitials_;
        wasAd_ = ad;
        if (now >= kOpening && !reported_) {
            reported_ = true;
            const std::string line = fmt::format("autoplay: the first 10 minutes | {}", summary());
            eng::Log::info("{}", line);
            std::cout << line << std::endl;
        }
    }
    std::string summary() const {
        auto at = [](double t) { return t < 0.0 ? std::string("-") : fmt::format("{:.2f} min", t / 60.0); };
        return fmt::format("keep {} | logging yard {} | deaths {} | interstitials {} | home deaths before the portal door {}",
                           at(keepAt_), at(yardAt_), deaths_, interstitials_, homeDeathsBeforeDoor_);
    }

private:
    double keepAt_ = -1.0, yardAt_ = -1.0;
    int deaths_ = 0, interstitials_ = 0, homeDeathsBeforeDoor_ = 0;
    bool wasDead_ = false, wasAd_ = false, reported_ = false;
};

class AutoplaySystem : public eng::SceneSystem {
    using Clock = std::chrono::steady_clock;

public:
    // After the frame's routines, before the store commits.
    AutoplaySystem(bool playOn, Style style) : playOn_(playOn), style_(style), started_(Clock::now()) { order = 500; }
    void onAfterRoutines(eng::Scene& scene, float) override {
        const Clock::time_point began = Clock::now();
        ++frames_;
        const Sight s = look(scene);
        objects_ = scene.objectCount();
        last_ = s;
        if (s.level >= kFinalLevelStored) {
            if (!done_) {
                done_ = true;
                // The last run is won before the hero leaves it.
                if (inLevel_) endRun(true, scene.time().unscaledTime);  // the clock its start was read on
                const double wall = std::chrono::duration<double>(Clock::now() - started_).count();
                const std::string line =
                    frames_ == 1 ? fmt::format("autoplay: the game was won before this run | {}", status())
                                 : fmt::format("autoplay: level {} won after {:.1f} min of game time, {} frames in {:.0f} s of "
                                               "wall time ({:.0f} frames a second) | {} | {}",
                                               kFinalLevelStored - 1, scene.time().time / 60.0, frames_, wall,
                                               frames_ / std::max(wall, 1e-9), opening_.summary(), status());
                eng::Log::info("{}", line);
                std::cout << line << std::endl;
                if (!playOn_) eng::Input::instance().injectQuit();
            }
            if (!playOn_) return;
        }
        measure(s, began);
        // The bot's clock is the player's: it runs on while an ad or a panel stops the game.
        const double now = scene.time().unscaledTime;
        report(s, now);
        opening_.observe(s, now);
        if (style_ == Style::Novice) novice_.think(s, now);
        else brain_.think(s, now);
        // A pause nothing on screen can end is a stuck game: say so once, with what is shown.
        frozenFrames_ = s.frozen ? frozenFrames_ + 1 : 0;
        if (frozenFrames_ == kStuckFrames) {
            eng::Log::warn("autoplay: the game has stood still for {} frames | {}", kStuckFrames, status());
            std::cout << "autoplay: the game has stood still | " << status() << std::endl;
        }
        turnEnded_ = Clock::now();
    }
    std::string status() const {
        return fmt::format("bot {} | stage {} | keep {} | level {} | gold {} | logs {} | hp {:.0f}/{:.0f} | monsters {} | objects {}",
                           style_ == Style::Novice ? novice_.goal() : brain_.goal(), last_.stage, last_.keepLevel, last_.level, last_.gold, last_.logs,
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
            lowestHp_ = 1.0;
            eng::Log::info("autoplay: level {} try {} at {:.1f} min | gold {} | weapon {} | shield {} | keep {} | yard {} | "
                           "towers {}/{}",
                           s.level, tries_, now / 60.0, s.gold, Sylvark::PlayeData::GetArms(), Sylvark::PlayeData::GetShield(),
                           s.keepLevel, Sylvark::PlayeData::GetLoggingField(), Sylvark::PlayeData::GetDefenseTowerAttack(),
                           Sylvark::PlayeData::GetDefenseTowerHP());
        } else {
            endRun(s.level > runLevel_, now);
        }
    }

    void endRun(bool won, double now) {
        eng::Log::info("autoplay: level {} {} after {:.1f} min | lowest hp {:.2f} | heaviest second of fighting {:.0f} us a frame with {} monsters, "
                       "{} towers, {} projectiles | at most {} monsters, {} towers, {} projectiles at once",
                       runLevel_, won ? "won" : "lost", (now - runSince_) / 60.0, lowestHp_, heaviest_.us, heaviest_.monsters,
                       heaviest_.towers, heaviest_.projectiles, most_.monsters, most_.towers, most_.projectiles);
        heaviest_ = {};
        most_ = {};
    }

    // What the game's own frame costs while monsters are about, the bot's reading and thinking
    // left out: from the end of the bot's last turn to the start of this one, averaged over a
    // second of frames (a level's loading frame is not a fighting frame). Wall time only goes
    // into the report, never into a decision.
    void measure(const Sight& s, Clock::time_point began) {
        if (s.inLevel) {
            most_.monsters = std::max(most_.monsters, static_cast<int>(s.monsters.size()));
            most_.towers = std::max(most_.towers, s.towers);
            most_.projectiles = std::max(most_.projectiles, s.projectiles);
            if (s.heroMaxHp > 0.0f) lowestHp_ = std::min(lowestHp_, std::max(0.0, static_cast<double>(s.heroHp / s.heroMaxHp)));
        }
        if (turnEnded_ != Clock::time_point{}) window_ += std::chrono::duration<double, std::micro>(began - turnEnded_).count();
        if (++windowFrames_ < kWindow) return;
        const double us = window_ / windowFrames_;
        window_ = 0.0;
        windowFrames_ = 0;
        if (s.inLevel && !s.monsters.empty() && us > heaviest_.us)
            heaviest_ = {us, static_cast<int>(s.monsters.size()), s.towers, s.projectiles};
    }

    static constexpr int kWindow = 60;
    struct Peak {
        double us = 0.0;
        int monsters = 0, towers = 0, projectiles = 0;
    };

    const bool playOn_;
    const Style style_;
    Brain brain_;
    Novice novice_;
    OpeningWatch opening_;
    Clock::time_point started_, turnEnded_;
    long frames_ = 0;
    double window_ = 0.0;
    int windowFrames_ = 0;
    Peak heaviest_, most_;
    bool inLevel_ = false;
    int runLevel_ = 0, tries_ = 0;
    double runSince_ = 0.0;
    double lowestHp_ = 1.0;  // the hero's hit points at his lowest in the run, as a share of his full
    Sight last_;
    bool done_ = false;
    size_t objects_ = 0;
    long frozenFrames_ = 0;
    static constexpr long kStuckFrames = 3600;
};

} // namespace

void install(eng::Scene& scene, bool playOnAfterTheWin, Style style) {
    if (!scene.system<AutoplaySystem>()) scene.addSystem(std::make_shared<AutoplaySystem>(playOnAfterTheWin, style));
    eng::Log::info("autoplay: the {} bot plays", style == Style::Novice ? "novice" : "careful");
}

std::string status(const eng::Scene& scene) {
    const auto* bot = scene.system<AutoplaySystem>();
    return bot ? bot->status() : std::string("bot off");
}

} // namespace autoplay
