/*
 * Sorts what the weapon's trigger touches by tag: monsters lose hit points, while trees throw out
 * a pickup, play an effect and a sound, and sink a little. A chop passes its pickup resource to
 * throwPickup through treeobj, which outlives the chop. A tree with a TreeLink can refuse, and
 * then nothing else happens.
 */
#include "game/player/WeaponDamage.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PoolControl.h"
#include "game/flow/GameManger.h"
#include "game/links/TreeLink.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"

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
    if (auto* a = alive(AudioManager::_instance)) a->PlaylAttackClick();
    Health* hp = other.gameObject().getComponent<Health>();
    if (!hp) return;
    hp->RefreshHp(AttackNum, 1);
    BlastFuse::Hit(*hp);
}

// Returns false when no resource is loaded or the pool supplies nothing; Chop ignores the result,
// so the tree is still counted and sunk.
bool WeaponDamage::throwPickup(eng::Transform& treeObject) {
    if (!treeobj) return false;
    // Pooled: a steady chopping frame makes no object. A reused group comes back turned the
    // way it last faced the hero; it is thrown out unturned, as a new one.
    eng::GameObject* pickup = PoolControl::Instance().Spawn(treeobj.path(), treeObject);
    if (!pickup) return false;
    pickup->transform().setRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    GameManger* gm = alive(GameManger::_instance);
    // The parent has to be set before the placement below, because the local height is measured in
    // that parent's space.
    if (gm && gm->TreesylvarkPar) pickup->transform().setParent(gm->TreesylvarkPar, true);
    pickup->transform().setPosition(treeObject.position());
    // The world position puts the pickup at the tree; then only its local y is replaced, by -1.85,
    // so how far the tree has sunk does not decide that height.
    eng::Vec3 local = pickup->transform().localPosition();
    local.y = kPickupHeight;
    pickup->transform().setLocalPosition(local);
    return true;
}

void WeaponDamage::Chop(eng::Collider& collider) {
    eng::Transform* treeObject = collider.transform().parent();
    // A collider without a parent stands for the whole tree itself.
    if (!treeObject) treeObject = &collider.transform();
    const bool ads = collider.compareTag("TreeAds");

    TreeLink* tree = nullptr;
    if (!ads) {
        tree = collider.gameObject().getComponentInParent<TreeLink>();
        if (!tree || !tree->CanChop()) return;
        treeObject = &tree->transform();
        // With a null path, treeobj keeps the resource of the previous chop.
        if (const char* path = tree->ChopPickup()) treeobj = eng::Resources::load(path);
    } else {
        treeobj = eng::Resources::load("Sylvark/Tree/GetTree2");
    }

    throwPickup(*treeObject);
    if (tree) tree->CountChop();

    // Read once, so the effect and the sinking start from the same point.
    const eng::Vec3 at = treeObject->position();
    if (PlayerController* h = alive(PlayerController::_instance)) {
        if (eng::ParticleSystem* fx = h->CuttingEffect.get()) {
            fx->transform().setPosition(eng::Vec3(at.x, 0.5f, at.z));
            fx->play();
        } else {
            reportMissing(effectReported_, *this, "PlayerController.CuttingEffect", "the chop effect");
        }
    }
    // An ads tree at height 0 drops to -0.8 with one chop; others drop by TreeLink's own step.
    treeObject->setPosition(at - eng::Vec3(0.0f, ads ? kAdsTreeSink : TreeLink::kSinkPerChop, 0.0f));
    if (auto* a = alive(AudioManager::_instance)) a->PlaysylvarkClick();
}

} // namespace Sylvark
