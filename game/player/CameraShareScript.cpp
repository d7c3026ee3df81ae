/*
 * Places the camera in two stages. update() works out the offset Dir and the pitch from the
 * interface, victory and the distance of the monsters, later rules overwriting earlier ones;
 * lateUpdate() then puts the camera at the hero's position minus Dir. A guide flight or a shared
 * view replaces that following and moves the camera itself. Because Dir is subtracted, a smaller Y
 * raises the camera and a larger Z moves it back.
 */
#include "game/player/CameraShareScript.h"

#include "game/core/Alive.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/player/AtHome.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace Sylvark {

void CameraShareScript::start() {
    mCamera = gameObject().getComponent<eng::Camera>();
    originalSize = 60.0f;
    Dir = eng::Vec3(X, Y, Z);
    // Until the interface reports IsLoad, update() copies the position of pos_1 into Dir, so this
    // tween swings the camera.
    if (pos_1) {
        eng::TweenSystem::ensure(scene());
        eng::Tween::moveLocal(*pos_1, eng::Vec3(0.0f, -3.5f, 6.4f), 1.5f).setLink(pos_1->gameObject());
    }
    PlayerAngles = 16.0f;
    if (!camerto.empty()) pos = camerto[0];
}

void CameraShareScript::onDisable() {
    if (eng::Camera* cam = mCamera.get()) cam->fieldOfView = originalSize;
}

void CameraShareScript::Stretching() {
    X = kPlayOffset.x;
    Y = kPlayOffset.y;
    Z = kPlayOffset.z;
    Dir = kPlayOffset;
    if (eng::Camera* cam = mCamera.get()) cam->fieldOfView = kVictoryFov;
}

// Gives 0 without a hero or any live entry, which update() takes as no monsters and leaves the
// offset alone.
float CameraShareScript::Furthest(const std::vector<eng::Handle<eng::GameObject>>* list) const {
    eng::GameObject* hero = m_Player.get();
    if (!list || list->empty() || !hero) return 0.0f;
    const eng::Vec3 from = hero->transform().position();
    float best = 0.0f;
    for (const auto& h : *list)
        if (eng::GameObject* g = h.get()) best = std::max(best, eng::distance(from, g->transform().position()));
    return best;
}

void CameraShareScript::update() {
    UIManger* ui = alive(UIManger::_instance);
    GameManger* gm = alive(GameManger::_instance);
    if ((!ui || !ui->IsLoad) && pos_1) Dir = pos_1->position();
    if (ui && ui->IsLoad) {
        // The login swing: the interface manager's guides give the offset and the pitch.
        if (ui->pos) Dir = ui->pos->position();
        if (ui->pos_1) PlayerAngles = ui->pos_1->position().x;
    }
    if (gm && gm->IsWin) Stretching();
    // This comes after the interface and victory rules, so those still apply at home.
    if (AtHome::IsBrush) {
        EnemyFurthest = 0.0f;
        return;
    }
    const float d = Furthest(gm ? &gm->mEnemyList : nullptr);
    EnemyFurthest = d;
    if (d == 0.0f) return;
    const float dt = eng::Time::deltaTime();
    if (d > kNearMonsters) {
        // The variable a holds how far the view has been pulled back, up to half the distance of
        // the furthest monster: with d at 30 it stops at about 15.
        if (a < d / 2.0f) {
            a += kPullSpeed * dt;
            Y -= kPullSpeed * dt;
            Z += kPullSpeed * dt;
            // The drift moves the camera towards x = 0 from either side, since X is subtracted
            // from the hero's position.
            if (transform().position().x < 0.0f) X -= kDriftSpeed * dt;
            else X += kDriftSpeed * dt;
        }
        Dir = eng::Vec3(X, Y, Z);
    } else {
        // The stored offset snaps back at once while Dir eases, so the view glides home and the
        // next pull-back counts from zero.
        a = 0.0f;
        X = kPlayOffset.x;
        Y = kPlayOffset.y;
        Z = kPlayOffset.z;
        Dir.x = eng::smoothDamp(Dir.x, kPlayOffset.x, velocity.x, speed, dt);
        Dir.y = eng::smoothDamp(Dir.y, kPlayOffset.y, velocity.y, speed, dt);
        Dir.z = eng::smoothDamp(Dir.z, kPlayOffset.z, velocity.z, 3.0f, dt);
    }
}

// Needs a live GameManger: lateUpdate() passes a non-zero index only when there is one. It runs
// once a frame until it sets GuideIndex back to 0.
void CameraShareScript::guideFlight(int index) {
    GameManger* gm = alive(GameManger::_instance);
    UIManger* ui = alive(UIManger::_instance);
    gm->IsGuideMove = true;
    eng::GameObject* panel = nullptr;
    if (ui) {
        const eng::Handle<eng::GameObject>* panels[] = {&ui->LoggingFieldTips, &ui->ShopPanelTips, &ui->BlacksmithPanelTips,
                                                        &ui->TowerCollegePanel, &ui->HospitalPanel};
        if (index >= 1 && index <= 5) panel = panels[index - 1]->get();
    }
    if (panel) panel->setActive(false);
    const size_t slot = static_cast<size_t>(index - 1);
    // An index below 1 would wrap to a huge slot, so it is ruled out here as well as by the size
    // check.
    eng::Transform* target = index >= 1 && slot < PosEnd.size() ? PosEnd[slot] : nullptr;
    eng::Vec3 now;
    eng::Vec3 goal;
    if (target) {
        const eng::Vec3 t = target->position();
        goal = eng::Vec3(t.x, 8.5f, t.z - 7.0f);
        const eng::Vec3 at = transform().position();
        // Covers a share of the remaining way equal to the frame time: at 0.02 s and 10 away, 0.2.
        // Such steps shrink and never quite arrive, hence the tolerances below.
        transform().setLocalPosition(at + (goal - at) * eng::clamp01(eng::Time::deltaTime()));
        now = transform().position();
    }
    // Without a target there is nowhere to fly: the panel opens at once rather than leaving the
    // hero frozen by IsGuideMove.
    const bool arrived = !target || ((std::fabs(now.x - goal.x) <= 0.1f || std::fabs(now.z - goal.z) <= 0.1f) &&
                                     eng::distance(now, goal) <= 1.0f);
    // An offset of 0.05 in x and 0.9 in z counts as arrived: one axis is within 0.1 and the
    // distance is about 0.9.
    if (arrived) {
        if (panel) panel->setActive(true);
        gm->GuideIndex = 0;
        gm->IsGuideMove = false;
    }
}

void CameraShareScript::lateUpdate() {
    eng::GameObject* hero = m_Player.get();
    // The frame that looks the hero up moves nothing; following starts on the next one.
    if (!hero || hero->destroyed()) {
        m_Player = scene().findWithTag("Player");
        return;
    }
    GameManger* gm = alive(GameManger::_instance);
    const bool share = gm && gm->IsCameraShare;
    const int guide = gm ? gm->GuideIndex : 0;
    if (!share && guide == 0) {
        transform().setPosition(hero->transform().position() - Dir);
        transform().setLocalEulerAngles(eng::Vec3(PlayerAngles, 0.0f, 0.0f));
    }
    if (guide != 0) guideFlight(guide);
    // With a guide flight running too, this glide starts from where the flight has just put the
    // camera and has the last word.
    if (share) {
        transform().setLocalEulerAngles(eng::Vec3(targetAngles, 0.0f, 0.0f));
        const eng::Vec3 at = transform().position();
        const float dt = eng::Time::deltaTime();
        eng::Vec3 next;
        next.x = eng::smoothDamp(at.x, pos.x, velocity.x, speed, dt);
        next.y = eng::smoothDamp(at.y, pos.y, velocity.y, speed, dt);
        next.z = eng::smoothDamp(at.z, pos.z, velocity.z, speed, dt);
        transform().setPosition(next);
    }
}

} // namespace Sylvark
