#include "game/wood/GetTree.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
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

void GetTree::findHero() {
    Player = scene().findWithTag("Player");
    target.reset();
    if (PlayerController* h = alive(PlayerController::_instance)) {
        if (h->head) target = &h->head->gameObject();
        else reportMissing(headReported_, *this, "PlayerController.head", "aiming at the head (it flies to his feet)");
    }
}

void GetTree::start() {
    findHero();
    rigidbody = getComponent<eng::Rigidbody>();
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

void GetTree::update() {
    if (Type == 1 && NumTxt) NumTxt->setText(std::to_string(PlayeData::GetDropTree()));
}

void GetTree::lateUpdate() {
    if (!Player) {
        findHero();
        if (!Player) return;
    }
    if (scattering_ && !IsMove) holdInReach();
    const eng::Vec3 heroPos = Player->transform().position();
    if (eng::distance(transform().position(), heroPos) <= distance) IsMove = true;
    if (!IsMove) return;
    eng::Transform* parent = transform().parent();
    eng::Transform& turner = (Type == 0 || Type == 2) && parent ? *parent : transform();
    turner.lookAt(eng::Vec3(heroPos.x, turner.position().y, heroPos.z));
    const eng::Vec3 goal = target ? target->transform().position() : heroPos;
    const eng::Vec3 pos = transform().position();
    transform().setPosition(pos + (goal - pos) * eng::clamp01(eng::Time::deltaTime() * kFollowRate));
}

void GetTree::onTriggerStay(eng::Collider& other) {
    if (collected_ || !other.compareTag("Player")) return;
    collected_ = true;

    if (Type == 0 || Type == 2) {
        if (eng::Transform* parent = transform().parent()) {
            // Pieces taken earlier are still children until the frame ends; count the rest.
            int left = 0;
            for (eng::Transform* c : parent->children())
                if (!c->gameObject().destroyed()) ++left;
            if (left == 1) {
                scene().destroy(&parent->gameObject());
                LoadTreeReward(TypeNum);
            }
        }
    }
    scene().destroy(&gameObject());

    GameManger* gm = alive(GameManger::_instance);
    if (Type == 1) {
        if (gm) gm->GetCopyTree();
        return;
    }
    if (gm && gm->IsCopy) {
        gm->CopyTreeNum += Number;
    } else {
        if (Type == 2) Number = PlayeData::GetMainBasel() * 5 + 5;
        if (UserData* user = alive(UserData::_instance)) user->TreeNum += Number;
        PlayeData::SetTree(PlayeData::GetTree() + Number);
    }

    if (PlayerController* h = alive(PlayerController::_instance)) {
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
    eng::GameObject* reward = scene().instantiate(sphere);
    if (reward && gm && gm->ProcessPar) reward->transform().setParent(gm->ProcessPar, false);
}

} // namespace Sylvark
