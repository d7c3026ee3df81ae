#include "tests/home/HomePilot.h"

#include "tests/support/ScreenClick.h"

#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/GuidePanel.h"
#include "game/flow/UIManger.h"
#include "game/player/PlayerController.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <limits>

namespace hometest {

using Sylvark::PlayerController;
using eng::GameObject;

void HomePilot::stick(eng::Vec2 v) { eng::Input::instance().injectGamepadStick(v); }

bool HomePilot::closeGuidePage() {
    auto* guide = [&]() -> Sylvark::GuidePanel* {
        for (auto& g : scene_.objects())
            if (auto* p = g->getComponent<Sylvark::GuidePanel>()) return p;
        return nullptr;
    }();
    if (!guide) return false;
    for (auto& page : guide->GuideUi) {
        if (!page || !page->activeInHierarchy()) continue;
        if (click(page->getComponentInChildren<eng::ui::Button>())) return true;
    }
    return false;
}

bool HomePilot::click(const eng::ui::Button* button) { return button && eng::test::injectClick(button->gameObject()); }

bool HomePilot::pressPlay() {
    auto* ui = Sylvark::UIManger::_instance.get();
    if (!ui || !ui->LoginPanel || !ui->LoginPanel->activeInHierarchy()) return false;
    return click(ui->LoginPanel->getComponentInChildren<eng::ui::Button>());
}

bool HomePilot::defend() {
    PlayerController* hero = PlayerController::_instance.get();
    auto* gm = Sylvark::GameManger::_instance.get();
    if (!hero || !gm) return false;
    const eng::Vec3 pos = hero->transform().position();
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto& h : gm->mEnemyList)
        if (GameObject* g = h.get(); g && !g->destroyed())
            if (const float d = eng::distance(g->transform().position(), pos); d < best) best = d, nearest = g;
    if (!nearest) return false;
    phase_ = "defend";
    // Walk at it; once close, keep facing it in small steps while the hero swings on his own.
    eng::Vec3 d = nearest->transform().position() - pos;
    d.y = 0.0f;
    const float len = glm::length(d);
    stick(len > 1.2f ? eng::Vec2(d.x, d.z) / len : eng::Vec2(0.0f));
    return true;
}

void HomePilot::steer(int logsWanted, int padIndex) {
    PlayerController* hero = PlayerController::_instance.get();
    auto* gm = Sylvark::GameManger::_instance.get();
    if (!hero || !gm) return;
    if (defend()) return;  // a raid first
    const eng::Vec3 pos = hero->transform().position();
    auto walkTo = [&](eng::Vec3 goal, float near) {
        eng::Vec3 d = goal - pos;
        d.y = 0.0f;
        if (glm::length(d) <= near) {
            stick(eng::Vec2(0.0f));
            return true;
        }
        d = glm::normalize(d);
        stick(eng::Vec2(d.x, d.z));
        return false;
    };

    const int logs = Sylvark::PlayeData::GetTree();
    if (logs >= logsWanted || (phase_ == "build" && logs > 0)) {
        phase_ = "build";
        // The pad goes once its site is finished; walk on to the site until then.
        GameObject* pad = padIndex < static_cast<int>(gm->Foundation.size()) ? gm->Foundation[padIndex].get() : nullptr;
        if (!pad && gm->FoundationObj) pad = gm->FoundationObj.get();
        if (pad) walkTo(pad->transform().position(), 0.5f);  // up against the site's wall
        else stick(eng::Vec2(0.0f));
        return;
    }

    // Harvest: the nearest standing tree, approached until it is in reach.
    Sylvark::Tree* tree = tree_ ? tree_->getComponent<Sylvark::Tree>() : nullptr;
    if (tree && inReach_ > 8.0f) {
        skipped_.push_back(tree_);
        inReach_ = 0.0f;
        stuck_ = 4.0f;
    }
    if (!tree || tree->IsRefresh || stuck_ > 3.0f) {
        float best = std::numeric_limits<float>::max();
        Sylvark::Tree* pick = nullptr;
        for (auto* t : scene_.findObjectsOfType<Sylvark::Tree>()) {
            if (t->IsRefresh || t->Branch.empty() || (tree && stuck_ > 3.0f && t == tree)) continue;
            bool skip = false;
            for (auto& k : skipped_) skip = skip || k.get() == &t->gameObject();
            if (skip) continue;
            const float d = eng::distance(t->transform().position(), pos);
            if (d < best) best = d, pick = t;
        }
        tree_ = pick ? &pick->gameObject() : nullptr;
        inReach_ = 0.0f;
        tree = pick;
        stuck_ = 0.0f;
    }
    if (!tree) {
        stick(eng::Vec2(0.0f));
        return;
    }
    phase_ = "harvest";
    eng::Vec3 at = tree->transform().position();
    at.y = 0.0f;
    if (walkTo(at, 1.3f)) {
        stuck_ = 0.0f;
        inReach_ += eng::Time::deltaTime();
    } else {
        stuck_ = eng::distance(pos, lastPos_) < 0.01f ? stuck_ + eng::Time::deltaTime() : 0.0f;
    }
    lastPos_ = pos;
}

} // namespace hometest
