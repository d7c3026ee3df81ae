/*
 * Turns the hero's entry into a wall slot into one log spent and one segment sent on its way.
 * onTriggerEnter takes the log from the run's count or the saved one and hands what is left to
 * Loadtower. From then on slot and segment refer to each other, and onDestroy breaks that link
 * from the slot's side.
 */
#include "game/building/EnclosingWall.h"

#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/wood/Purse.h"
#include "game/core/Alive.h"
#include "game/flow/GameManger.h"
#include "game/player/PlayerController.h"
#include "game/wood/WallTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace Sylvark {

void EnclosingWall::update() {
    if (StaysOnWin) return;
    if (GameManger* gm = alive(GameManger::_instance); gm && gm->IsWin) scene().destroy(&gameObject());
}

// A segment still flying here must not aim at a slot that is gone.
void EnclosingWall::onDestroy() {
    // Tager is cleared only while it still names this slot's transform, so a segment aimed
    // elsewhere keeps its target.
    if (Wall)
        if (auto* wt = Wall->getComponent<WallTree>(); wt && wt->Tager == &transform()) wt->Tager = nullptr;
}

void EnclosingWall::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("Player")) return;
    if (IsWall) {
        if (!Wall) IsWall = false;
        return;
    }
    IsWall = true;
    GameManger* gm = alive(GameManger::_instance);
    int left = 0;
    if (gm && gm->IsCopy) {
        if (gm->CopyTreeNum <= 0) return;
        left = --gm->CopyTreeNum;
    } else {
        if (saved::Tree() <= 0) return;
        purse::addLogs(-1);
        // Read after the payment, so Loadtower gets what is left: 5 logs give 4, as the
        // pre-decrement does for the run's count.
        left = saved::Tree();
    }
    Loadtower(left);
}

void EnclosingWall::Loadtower(int num) {
    eng::Prefab prefab = eng::Resources::load("Sylvark/Tree/treeg3");
    eng::GameObject* seg = prefab ? scene().instantiate(prefab) : nullptr;
    if (!seg) return;
    if (PlayerController* h = alive(PlayerController::_instance))
        if (eng::Transform* from = h->ConsumeTree) seg->transform().setPosition(from->position());
    if (eng::Transform* parent = transform().parent()) seg->transform().setParent(parent, true);
    if (auto* wt = seg->getComponent<WallTree>()) wt->Tager = &transform();
    GameManger* gm = alive(GameManger::_instance);
    if (gm) gm->mAttackTager.push_back(seg);
    Wall = seg;
    if (gm) gm->SetBackTree(num);
}

} // namespace Sylvark
