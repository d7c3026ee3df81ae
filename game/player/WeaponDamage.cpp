#include "game/player/WeaponDamage.h"

#include "game/flow/GameManger.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/wood/SceneLinks.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

namespace Sylvark {

void WeaponDamage::onTriggerEnter(eng::Collider& other) {
    if (other.compareTag("Enemy")) hitEnemy(other);
    else if (other.compareTag("Tree") || other.compareTag("TreeAds")) Chop(other);
}

void WeaponDamage::hitEnemy(eng::Collider& other) {
    links::playAttack();
    Health* hp = other.gameObject().getComponent<Health>();
    if (!hp) return;
    hp->RefreshHp(AttackNum, 1);
    BlastFuse::Hit(*hp);
}

bool WeaponDamage::throwPickup(eng::Transform& treeObject) {
    if (!treeobj) return false;
    eng::GameObject* pickup = scene().instantiate(treeobj);
    if (!pickup) return false;
    GameManger* gm = links::gameManager();
    if (gm && gm->TreesylvarkPar) pickup->transform().setParent(gm->TreesylvarkPar, true);
    pickup->transform().setPosition(treeObject.position());
    eng::Vec3 local = pickup->transform().localPosition();
    local.y = kPickupHeight;
    pickup->transform().setLocalPosition(local);
    return true;
}

void WeaponDamage::Chop(eng::Collider& collider) {
    eng::Transform* treeObject = collider.transform().parent();
    if (!treeObject) treeObject = &collider.transform();
    const bool ads = collider.compareTag("TreeAds");

    Tree* tree = nullptr;
    if (!ads) {
        tree = collider.gameObject().getComponentInParent<Tree>();
        if (!tree || tree->Branch.empty()) return;
        treeObject = &tree->transform();
        if (const char* path = Tree::PickupPath(tree->Type)) treeobj = eng::Resources::load(path);
    } else {
        treeobj = eng::Resources::load("Sylvark/Tree/GetTree2");
    }

    throwPickup(*treeObject);
    if (tree) ++tree->index;

    const eng::Vec3 at = treeObject->position();
    if (PlayerController* h = links::hero()) {
        if (eng::ParticleSystem* fx = links::cuttingEffect(*h)) {
            fx->transform().setPosition(eng::Vec3(at.x, 0.5f, at.z));
            fx->play();
        }
    }
    treeObject->setPosition(at - eng::Vec3(0.0f, ads ? kAdsTreeSink : Tree::kSinkPerChop, 0.0f));
    links::playChop();
}

} // namespace Sylvark
