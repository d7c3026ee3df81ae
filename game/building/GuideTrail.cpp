/*
 * Leads the hero with arrows laid along the ground from his feet and a pulsing glow on the open
 * pad. lateUpdate finds the pad from the saved build stage, picks the goal by whether he has logs,
 * and passes it through goal_ to layArrows, which also switches unused arrows off. The tree list
 * is gathered once in start, and the search through it is spaced out by a timer.
 */
#include "game/building/GuideTrail.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/flow/GameManger.h"
#include "game/player/PlayerController.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cmath>
#include <limits>

namespace Sylvark {
namespace {
constexpr float kSearchSeconds = 0.5f;  // the nearest tree is looked for twice a second
constexpr int kPadStages = 7;           // build stages 0..6 each open one pad
} // namespace

void GuideTrail::start() {
    for (Tree* t : scene().findObjectsOfType<Tree>()) trees_.emplace_back(t);
}

eng::GameObject* GuideTrail::openPad() const {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm || gm->IsCopy) return nullptr;
    const int stage = saved::BuildStage();
    // The stage indexes the pad list directly, so it is held below both limits: stage 7 opens
    // nothing however long the list is.
    if (stage < 0 || stage >= kPadStages || stage >= static_cast<int>(gm->Foundation.size())) return nullptr;
    eng::GameObject* pad = gm->Foundation[static_cast<size_t>(stage)].get();
    return pad && pad->activeInHierarchy() ? pad : nullptr;
}

Tree* GuideTrail::nearestStandingTree(const eng::Vec3& from) const {
    Tree* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& h : trees_) {
        Tree* t = h.get();
        if (!t || t->IsRefresh || !t->gameObject().activeInHierarchy()) continue;
        const eng::Vec3 d = t->transform().position() - from;
        // Squared ground distance is enough to rank trees and ignores height: an offset of (3, 5,
        // 4) counts as 25.
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = t;
        }
    }
    return best;
}

void GuideTrail::lateUpdate() {
    const float dt = eng::Time::unscaledDeltaTime();
    clock_ += dt;
    eng::GameObject* pad = openPad();
    if (PadGlow) {
        if (PadGlow->activeSelf() != (pad != nullptr)) PadGlow->setActive(pad != nullptr);
        if (pad) {
            PadGlow->transform().setPosition(pad->transform().position() + eng::Vec3(0.0f, 0.07f, 0.0f));
            // Unscaled time keeps the glow pulsing while the game's time is stopped; the width
            // swings between 0.95 and 1.05 about every 1.6 s.
            const float pulse = 1.0f + 0.05f * std::sin(clock_ * 4.0f);
            PadGlow->transform().setLocalScale(eng::Vec3(pulse, 1.0f, pulse));
        }
    }

    GameManger* gm = alive(GameManger::_instance);
    PlayerController* hero = alive(PlayerController::_instance);
    hasGoal_ = false;
    // At every stage with a pad open: to it with logs, to the trees without.
    const bool guiding = gm && hero && pad && !gm->IsGuideMove;
    if (!guiding) {
        layArrows(eng::Vec3(0.0f), false);
        return;
    }
    const eng::Vec3 at = hero->transform().position();
    if (saved::Tree() > 0) {
        goal_ = pad->transform().position();
        hasGoal_ = true;
    } else {
        searchIn_ -= dt;
        // A vanished or refreshing tree is replaced at once instead of waiting out the half
        // second; otherwise the arrows keep to the tree already chosen.
        if (searchIn_ <= 0.0f || !nearest_ || nearest_->IsRefresh) {
            nearest_ = nearestStandingTree(at);
            searchIn_ = kSearchSeconds;
        }
        if (Tree* t = nearest_.get()) {
            goal_ = t->transform().position();
            hasGoal_ = true;
        }
    }
    layArrows(at, hasGoal_);
}

void GuideTrail::layArrows(const eng::Vec3& from, bool show) {
    eng::Vec3 dir(goal_.x - from.x, 0.0f, goal_.z - from.z);
    const float length = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    if (length > 1e-4f) dir /= length;
    const float yaw = std::atan2(dir.x, dir.z) * eng::kRad2Deg;
    for (size_t i = 0; i < Arrows.size(); ++i) {
        eng::GameObject* arrow = Arrows[i].get();
        if (!arrow) continue;
        const float along = FirstGap + Spacing * static_cast<float>(i);
        // With the default gaps and a goal 10 m away, arrows stand at 2.0, 3.6, 5.2, 6.8 and 8.4
        // m, within the limit of 8.5; a sixth at 10.0 m stays off.
        const bool on = show && along <= length - StopShort;
        if (arrow->activeSelf() != on) arrow->setActive(on);
        if (!on) continue;
        arrow->transform().setPosition(eng::Vec3(from.x, 0.05f, from.z) + dir * along);
        arrow->transform().setEulerAngles(eng::Vec3(0.0f, yaw, 0.0f));
    }
}

} // namespace Sylvark
