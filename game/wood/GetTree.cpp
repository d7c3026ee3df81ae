/*
 * Gives a log piece its life from throw to pickup. A fresh piece is thrown by start; a reused one
 * is put back by Spawn and thrown by the next update, both through throwOut. From then on
 * lateUpdate stops the scatter at the set reach, latches IsMove when the hero is near and eases
 * the piece towards him. The first player contact in onTriggerStay ends it: the group and the
 * piece are released, then the logs are credited. rigidbody must be found before a throw, and the
 * flags scattering_, IsMove and collected_ must be cleared before each reuse.
 */
#include "game/wood/GetTree.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/core/PoolControl.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"

#include <string>

namespace Sylvark {

const char* GetTree::RewardPath(int typeNum) {
    switch (typeNum) {
    case 0: return "Sylvark/UI/Reward1";
    case 1: return "Sylvark/UI/Reward2";
    case 3: return "Sylvark/UI/Reward3";
    default: return nullptr;
    }
}

// target is cleared first, so a hero without a head leaves it empty and lateUpdate aims at
// Player's own position instead.
void GetTree::findHero() {
    Player = scene().findWithTag("Player");
    target.reset();
    if (PlayerController* h = alive(PlayerController::_instance)) {
        if (h->head) target = &h->head->gameObject();
        else reportMissing(headReported_, *this, "PlayerController.head", "aiming at the head (it flies to his feet)");
    }
}

void GetTree::awake() {
    builtPosition_ = transform().localPosition();
    builtRotation_ = transform().localRotation();
    builtNumber_ = Number;
}

void GetTree::start() {
    rigidbody = getComponent<eng::Rigidbody>();
    throwOut();
}

// The push grows with the gap to the hero: a piece 0.4 away gets a force of 4, one exactly on his
// spot gets none. A missing hero, missing body or kinematic body means no throw and no scatter to
// stop.
void GetTree::throwOut() {
    findHero();
    if (Player && rigidbody && !rigidbody->isKinematic()) {
        thrownFrom_ = Player->transform().position();
        rigidbody->addForce((transform().position() - thrownFrom_) * kScatterForce);
        scattering_ = distance > 0.0f;
    }
}

void GetTree::holdInReach() {
    const eng::Vec3 off = transform().position() - thrownFrom_;
    if (glm::dot(off, off) <= distance * distance) return;
    // The push lands on the next physics step: stop the piece once it has started moving.
    if (!rigidbody || rigidbody->velocity() == eng::Vec3(0.0f)) return;
    rigidbody->setVelocity(eng::Vec3(0.0f));
    scattering_ = false;
}

void GetTree::Spawn() {
    // A fresh copy is thrown by its start, in the same frame step as a reused one is here.
    if (!started()) return;
    gameObject().setActive(true);  // a collected piece was switched off
    transform().setLocalPosition(builtPosition_);
    transform().setLocalRotation(builtRotation_);
    if (rigidbody) rigidbody->setVelocity(eng::Vec3(0.0f));
    // IsMove left set would pull the piece to the hero from any distance, and collected_ left set
    // would make it ignore every touch. Number is restored because a type 2 pickup overwrites it.
    IsMove = false;
    Number = builtNumber_;
    scattering_ = false;
    collected_ = false;
    throwPending_ = true;
}

void GetTree::UnSpwan() { throwPending_ = false; }

void GetTree::update() {
    if (throwPending_) {
        throwPending_ = false;
        throwOut();
    }
    if (Type == 1 && NumTxt) NumTxt->setText(std::to_string(saved::DropTree()));
}

void GetTree::lateUpdate() {
    if (!Player) {
        findHero();
        if (!Player) return;
    }
    if (scattering_ && !IsMove) holdInReach();
    const eng::Vec3 heroPos = Player->transform().position();
    // Once set, IsMove stays set until Spawn, so a hero who walks away again is still followed.
    if (eng::distance(transform().position(), heroPos) <= distance) IsMove = true;
    if (!IsMove) return;
    eng::Transform* parent = transform().parent();
    eng::Transform& turner = (Type == 0 || Type == 2) && parent ? *parent : transform();
    turner.lookAt(eng::Vec3(heroPos.x, turner.position().y, heroPos.z));
    const eng::Vec3 goal = target ? target->transform().position() : heroPos;
    // Read after the turn, since turning the parent also moves this piece. A 0.02 s frame covers a
    // tenth of the remaining gap; from 0.2 s up the clamp lands it on the goal without
    // overshooting.
    const eng::Vec3 pos = transform().position();
    transform().setPosition(pos + (goal - pos) * eng::clamp01(eng::Time::deltaTime() * kFollowRate));
}

void GetTree::onTriggerStay(eng::Collider& other) {
    if (collected_ || !other.compareTag("Player")) return;
    collected_ = true;

    // A group from the pool goes back to it; its pieces are switched off as they are taken.
    eng::Transform* parent = transform().parent();
    const bool pooled = parent && PoolControl::Instance().Owner(&parent->gameObject());
    if ((Type == 0 || Type == 2) && parent) {
        // Pieces taken earlier are still children (until the frame ends, or for good in a
        // pooled group); count the rest.
        int left = 0;
        for (eng::Transform* c : parent->children())
            if (!c->gameObject().destroyed() && c->gameObject().activeSelf()) ++left;
        // This piece is still active and counts itself, so a group of three sees 3, 2, then 1, and
        // only the last one releases the group and shows the reward.
        if (left == 1) {
            PoolControl::Instance().UnSpwanOrDestroy(&parent->gameObject());
            LoadTreeReward(TypeNum);
        }
    }
    // A pooled piece must stay a child of its group, or Spawn would have nothing to switch on
    // again.
    if (pooled) gameObject().setActive(false);
    else scene().destroy(&gameObject());

    GameManger* gm = alive(GameManger::_instance);
    if (Type == 1) {
        if (gm) gm->GetCopyTree();
        return;
    }
    if (gm && gm->IsCopy) {
        gm->CopyTreeNum += Number;
    } else {
        // Keep level 0 makes the piece worth 5 logs, level 2 makes it worth 15.
        if (Type == 2) Number = saved::MainBasel() * 5 + 5;
        if (UserData* user = alive(UserData::_instance)) user->TreeNum += Number;
        PlayeData::SetTree(sat::add(saved::Tree(), Number));
    }

    if (PlayerController* h = alive(PlayerController::_instance)) {
        // Lights the first dark log only; when all are lit the pickup still counts but nothing
        // changes on his back.
        for (auto& log : h->BackTree) {
            if (log && !log->activeSelf()) {
                log->setActive(true);
                break;
            }
        }
    }
}

void GetTree::LoadTreeReward(int type) {
    const char* path = RewardPath(type);
    if (!path) return;
    sphere = eng::Resources::load(path);
    if (!sphere) return;
    GameManger* gm = alive(GameManger::_instance);
    eng::Transform* holder = gm ? gm->ProcessPar : nullptr;
    // A reused picture takes the place's rotation; it rises along its own up, as made.
    eng::GameObject* reward = PoolControl::Instance().Spawn(path, holder ? *holder : transform());
    if (!reward) return;
    if (holder) reward->transform().setParent(holder, false);
    reward->transform().setLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace Sylvark
