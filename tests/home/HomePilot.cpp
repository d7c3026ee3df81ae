/*
 * Reads the scene and turns what it finds into one injected stick vector per call. steer() tries
 * its goals in a fixed order, monsters, the building site, lying pieces, a standing tree, and
 * stops at the first that applies. The chosen tree and piece are kept in handles between calls,
 * with timers that tell when to give one up. Those timers add the frame's delta time, so steer()
 * must run once for each stepped frame. Guide pages and the title screen are handled apart from
 * it, through click().
 */
#include "tests/home/HomePilot.h"

#include "tests/support/ScreenClick.h"

#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/GuidePanel.h"
#include "game/flow/UIManger.h"
#include "game/player/PlayerController.h"
#include "game/wood/GetTree.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <limits>

namespace hometest {

using Sylvark::PlayerController;
using eng::GameObject;

namespace {
// Within the target fan's two units from the eye, and well inside its 65 degrees.
constexpr float kStrikeReach = 1.8f;
constexpr float kFacingCos = 0.64f;  // 50 degrees
} // namespace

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
        // A page without a button hands click() a null pointer, which it answers with false, so
        // the search goes on to the next page.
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
    // Walk at it, which also turns the hero to face it; once it is in reach ahead, let go of the
    // stick as a player would: the standing swing is the quicker one, and pushing on into the
    // skeleton only slows him to the running swing.
    eng::Vec3 d = nearest->transform().position() - pos;
    d.y = 0.0f;
    const float len = glm::length(d);
    eng::Vec3 ahead = hero->transform().forward();
    ahead.y = 0.0f;
    // Both vectors are flat and of unit length, so the dot product is the cosine of the angle: 45
    // degrees gives 0.71 and counts as facing, 60 degrees gives 0.5 and does not. The length test
    // comes first to avoid dividing by zero.
    const bool facing = len > 0.0f && glm::dot(d / len, eng::normalizeSafe(ahead)) > kFacingCos;
    // World x and z map straight to the stick's x and y: an offset of (3, 4) has length 5 and
    // gives (0.6, 0.8). In reach but turned away he still pushes, because that is what turns him.
    stick(len > kStrikeReach || !facing ? eng::Vec2(d.x, d.z) / std::max(len, 1e-3f) : eng::Vec2(0.0f));
    return true;
}

bool HomePilot::gather(const eng::Vec3& pos) {
    auto lying = [](const Sylvark::GetTree* p) { return p && p->isActiveAndEnabled() && p->Type != 1 && !p->IsMove; };
    const Sylvark::GetTree* piece = piece_ ? piece_->getComponent<Sylvark::GetTree>() : nullptr;
    // The kept piece is tested again on each call, since it may have been taken, disabled or set
    // moving since the last one.
    if (!lying(piece)) {
        piece_.reset();
        piece = nullptr;
    }
    // The countdown runs only while no piece is held. After a piece is gone, up to half a second
    // passes before the next search, and steer() goes on to the trees meanwhile.
    if (!piece && (lookForPieces_ -= eng::Time::deltaTime()) <= 0.0f) {
        lookForPieces_ = 0.5f;
        float best = kGatherRadius;
        for (auto* p : scene_.findObjectsOfType<Sylvark::GetTree>()) {
            if (!lying(p)) continue;
            const eng::Vec3 at = p->transform().position();
            // Given-up pieces are remembered by position, so another piece lying within half a
            // unit of such a spot is passed over too.
            if (std::any_of(unreachable_.begin(), unreachable_.end(), [&](const eng::Vec3& u) { return eng::distance(u, at) < 0.5f; })) continue;
            if (const float d = eng::distance(p->transform().position(), pos); d < best) best = d, piece = p;
        }
        piece_ = piece ? &piece->gameObject() : nullptr;
        // The largest float makes the first measured distance to the new piece count as progress.
        closestToPiece_ = std::numeric_limits<float>::max();
        pieceStuck_ = 0.0f;
    }
    if (!piece) return false;
    // A piece he cannot get nearer to for a while is left for good.
    eng::Vec3 d = piece->transform().position() - pos;
    d.y = 0.0f;
    const float len = glm::length(d);
    // Progress means beating the closest distance so far by more than 0.05: from 4.00 he must get
    // below 3.95. Smaller gains let the timer run on, so jostling against an obstacle does not
    // reset it.
    if (len < closestToPiece_ - 0.05f) closestToPiece_ = len, pieceStuck_ = 0.0f;
    else if ((pieceStuck_ += eng::Time::deltaTime()) > 3.0f) {
        unreachable_.push_back(piece->transform().position());
        piece_.reset();
        return false;
    }
    phase_ = "gather";
    stick(len > 1e-3f ? eng::Vec2(d.x, d.z) / len : eng::Vec2(0.0f));
    return true;
}

void HomePilot::steer(int logsWanted, int padIndex) {
    PlayerController* hero = PlayerController::_instance.get();
    auto* gm = Sylvark::GameManger::_instance.get();
    if (!hero || !gm) return;
    if (defend()) return;  // a raid first
    const eng::Vec3 pos = hero->transform().position();
    // Returns true once within `near` on the ground plane. `near` must be positive, as that early
    // return keeps a zero vector away from normalize().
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
    // A raid only interrupts the build: with logs still on his back he goes back to the site.
    if (logs >= logsWanted || (building_ && logs > 0)) {
        phase_ = "build";
        building_ = true;
        // The pad goes once its site is finished; walk on to the site until then.
        GameObject* pad = padIndex < static_cast<int>(gm->Foundation.size()) ? gm->Foundation[padIndex].get() : nullptr;
        if (!pad && gm->FoundationObj) pad = gm->FoundationObj.get();
        if (pad) walkTo(pad->transform().position(), 0.5f);  // up against the site's wall
        else stick(eng::Vec2(0.0f));
        return;
    }

    building_ = false;
    if (gatherPieces && gather(pos)) return;
    // Harvest: the nearest standing tree, approached until it is in reach.
    Sylvark::Tree* tree = tree_ ? tree_->getComponent<Sylvark::Tree>() : nullptr;
    // inReach_ sums the time spent at this tree, even across interruptions. Past eight seconds the
    // tree is skipped for the pilot's lifetime, and setting stuck_ to 4 forces the new choice
    // below.
    if (tree && inReach_ > 8.0f) {
        skipped_.push_back(tree_);
        inReach_ = 0.0f;
        stuck_ = 4.0f;
    }
    if (!tree || tree->IsRefresh || stuck_ > 3.0f) {
        float best = std::numeric_limits<float>::max();
        Sylvark::Tree* pick = nullptr;
        for (auto* t : scene_.findObjectsOfType<Sylvark::Tree>()) {
            // A tree he got stuck on is left out of this one search only, unlike those in
            // skipped_, and may be chosen again later.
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
    // tree_ is empty here, so the next call that gets this far searches again.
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
        // Moving less than 0.01 between two harvest calls counts as stuck, and one larger move
        // clears the timer. Over three seconds of it in a row makes him choose another tree.
        stuck_ = eng::distance(pos, lastPos_) < 0.01f ? stuck_ + eng::Time::deltaTime() : 0.0f;
    }
    lastPos_ = pos;
}

} // namespace hometest
