// Forged weapons and shields: the saved level, the damage and hit points they carry, the
// pick-up that replaces the hero's equipment; and the weapon's hit on a monster.
#include "tests/home/MiniHome.h"

#include "game/player/Arms.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"
#include "game/player/Shield.h"
#include "game/player/WeaponDamage.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"

namespace hometest {
namespace {

using eng::GameObject;
using eng::Vec3;
using namespace Sylvark;

// Gives the mini home's hero equipment slots, a built-in weapon and health, and makes forged
// models for the tests. Most tests change one condition, step the scene and then compare what the
// hero carries with the saved levels or hit points.
class EquipmentTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        home.emplace(scene());
        {
            eng::Scene::BuildScope b(scene());
            GameObject* armsSlot = scene().createObject("ArmsSlot", &home->heroObj->transform());
            GameObject* shieldSlot = scene().createObject("ShieldSlot", &home->heroObj->transform());
            home->hero->Arms = &armsSlot->transform();
            home->hero->Shield = &shieldSlot->transform();
            builtIn = scene().createObject("BuiltInWeapon", &home->heroObj->transform());
            auto* box = builtIn->addComponent<eng::BoxCollider>(Vec3(1.0f));
            box->setTrigger(true);
            // The hit box starts disabled; a test makes a swing by enabling it and ends the swing
            // by disabling it.
            box->setEnabled(false);
            builtIn->addComponent<WeaponDamage>()->AttackNum = 25.0f;
            home->hero->WeaponController = box;
            heroHp = home->heroObj->addComponent<Health>();
            // The hero's health has type 1, the monsters' below type 2.
            heroHp->type = 1;
        }
        step();
        // Takes the hero far from (10, 0, 10), where the models are forged, so that nothing is
        // picked up before a test asks for it.
        home->moveHero(Vec3(0, 0, -30));
        step();
    }
    void TearDown() override {
        // Reverse order of SetUp: the home was built on the base fixture's scene, so it goes
        // before the base is torn down.
        home.reset();
        StoreTest::TearDown();
    }
    // A forged model as the blacksmith makes it, at `at`, flying to the blacksmith's `out`.
    template <class M> M* forge(const char* tag, Vec3 at, bool weapon, eng::Transform* out = nullptr) {
        eng::Scene::BuildScope b(scene());
        GameObject* root = scene().createObject(tag);
        root->setTag(tag);
        root->transform().setPosition(at);
        root->addComponent<eng::Rigidbody>()->setKinematic(true);
        root->addComponent<eng::BoxCollider>(Vec3(0.6f))->setTrigger(true);
        if (weapon) {
            // The hit box must be the first child, ahead of the glow, because the tests reach the
            // weapon's collider and damage through child(0).
            GameObject* hit = scene().createObject("Hit", &root->transform());
            auto* box = hit->addComponent<eng::BoxCollider>(Vec3(1.0f));
            box->setTrigger(true);
            box->setEnabled(false);
            // The damage is not set here; the forged weapon fills it in when the scene steps.
            hit->addComponent<WeaponDamage>();
        }
        M* m = root->addComponent<M>();
        // Set before the first step of the new model; null stands for a blacksmith without an
        // output point.
        m->OutendPos = out;
        GameObject* glow = scene().createObject("Glow", &root->transform());
        // Starts hidden, so a test can see the model switch it on when forged and off when picked
        // up.
        glow->setActive(false);
        m->Effects = glow;
        return m;
    }
    // The collider the hero strikes with at the moment; comparing it with a model's hit box tells
    // which weapon is in use.
    eng::BoxCollider* heroWeapon() const { return home->hero->WeaponController.get(); }

    std::optional<MiniHome> home;
    // Valid only until a forged weapon is picked up, since that removes the built-in one from the
    // scene.
    GameObject* builtIn = nullptr;
    Health* heroHp = nullptr;
};

TEST_F(EquipmentTest, ForgedWeaponRaisesTheLevelAndTakesOverOnlyWhenPickedUp) {
    PlayeData::SetArms(2);
    // The output point is the model's own position, so there is no sideways distance to cover and
    // the rise shows in y alone.
    GameObject* out = scene().createObject("OutendPos");
    out->transform().setPosition(Vec3(10, 0, 10));
    Arms* arms = forge<Arms>("Arms", Vec3(10, 0, 10), true, &out->transform());
    step();
    // Forging itself raises the saved level, from 2 to 3, before anyone picks the weapon up.
    EXPECT_EQ(PlayeData::GetArms(), 3);
    EXPECT_FLOAT_EQ(arms->AttackNumber, 175.0f);
    // The damage must also reach the component on the hit box, which is the one that strikes.
    EXPECT_FLOAT_EQ(arms->transform().child(0)->gameObject().getComponent<WeaponDamage>()->AttackNum, 175.0f);
    EXPECT_TRUE(arms->Effects->activeSelf());
    EXPECT_EQ(heroWeapon(), builtIn->getComponent<eng::BoxCollider>()) << "the old weapon until picked up";

    run(0.2);
    EXPECT_GT(arms->transform().position().y, 0.3f) << "rising out of the forge";

    // Set by hand because this test has no floor for the model to land on.
    arms->IsGround = true;  // landed
    // The two distances bracket the reach: at 2.5 the model must not move at all, at 1.9 it must
    // come closer.
    home->moveHero(arms->transform().position() + Vec3(2.5f, 0, 0));
    const Vec3 before = arms->transform().position();
    step(5);
    EXPECT_EQ(arms->transform().position(), before) << "2.5 away is out of reach";
    home->moveHero(arms->transform().position() + Vec3(1.9f, 0, 0));
    step(5);
    EXPECT_GT(arms->transform().position().x, before.x) << "1.9 away it drifts to the hero";

    // The model has drifted, so its position is read again to put the hero right on it.
    home->moveHero(arms->transform().position());
    step(4);
    EXPECT_TRUE(arms->IsEquipment);
    EXPECT_EQ(arms->transform().parent(), home->hero->Arms);
    EXPECT_EQ(heroWeapon(), arms->transform().child(0)->gameObject().getComponent<eng::BoxCollider>());
    EXPECT_FALSE(arms->Effects->activeSelf());
    EXPECT_EQ(scene().find("BuiltInWeapon"), nullptr) << "the built-in weapon is gone";

    // A second weapon replaces the first model, not anything else.
    eng::Handle<Arms> first(arms);
    // Forged where the hero stands and marked as landed, so it is picked up within a few steps.
    Arms* second = forge<Arms>("Arms", home->heroObj->transform().position(), true);
    second->IsGround = true;
    step(4);
    EXPECT_EQ(PlayeData::GetArms(), 4);
    EXPECT_TRUE(second->IsEquipment);
    // Accepts each way the first model can be gone: an empty handle, an object marked destroyed,
    // or a single Arms left in the scene.
    EXPECT_TRUE(!first || first->gameObject().destroyed() || scene().findObjectsOfType<Arms>().size() == 1);
    EXPECT_EQ(heroWeapon(), second->transform().child(0)->gameObject().getComponent<eng::BoxCollider>());
}

TEST_F(EquipmentTest, ForgedShieldHealsTheHeroToItsNewMaximumOnPickUp) {
    PlayeData::SetShield(1);
    // A wounded hero, 120 of 500, so that a heal to the full 700 cannot be mistaken for a raised
    // maximum alone.
    heroHp->Hp = 120.0f;
    heroHp->MaxHp = 500.0f;
    Shield* shield = forge<Shield>("Shield", Vec3(10, 0, 10), false);
    step();
    EXPECT_EQ(PlayeData::GetShield(), 2);
    EXPECT_FLOAT_EQ(shield->HpNumber, 700.0f);
    EXPECT_TRUE(eng::Log::contains("700生命==="));
    EXPECT_FLOAT_EQ(heroHp->MaxHp, 500.0f) << "nothing changes before the pick-up";

    shield->IsGround = true;
    home->moveHero(shield->transform().position());
    step(4);
    EXPECT_TRUE(shield->IsEquipment);
    EXPECT_FLOAT_EQ(heroHp->MaxHp, 700.0f);
    EXPECT_FLOAT_EQ(heroHp->Hp, 700.0f);
    EXPECT_FLOAT_EQ(heroHp->total_power, 700.0f);
    EXPECT_EQ(shield->transform().parent(), home->hero->Shield);
    // The shield sits in its slot turned half round about the y axis.
    EXPECT_NEAR(shield->transform().localEulerAngles().y, 180.0f, 0.01f);
}

TEST_F(EquipmentTest, ModelLandingBeforeItsRiseEndsStopsAndWaits) {
    {
        eng::Scene::BuildScope b(scene());
        GameObject* floor = scene().createObject("Floor");
        floor->setTag("Ground");
        floor->transform().setPosition(Vec3(10, 0, 10));
        // The floor reaches up to y = 0.2 and the model's 0.6 box down to y = -0.3, so the two
        // touch from the start, while the model would still be rising.
        floor->addComponent<eng::BoxCollider>(Vec3(4.0f, 0.4f, 4.0f));
    }
    Arms* arms = forge<Arms>("Arms", Vec3(10, 0, 10), true);
    step(3);
    EXPECT_TRUE(arms->IsGround);
    // The height is taken after landing, and a whole second later it must be the same.
    const Vec3 at = arms->transform().position();
    run(1.0);
    EXPECT_NEAR(arms->transform().position().y, at.y, 1e-4f) << "no more rising or flying";
}

TEST_F(EquipmentTest, WeaponHitDamagesAMonsterAsItComesIntoReach) {
    GameObject* monster = nullptr;
    Health* hp = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        monster = scene().createObject("Skeleton");
        monster->setTag("Enemy");
        // The monster stands on the hero, already inside the weapon's box, so enabling the box is
        // what begins the contact.
        monster->transform().setPosition(home->heroObj->transform().position());
        auto* body = monster->addComponent<eng::Rigidbody>();
        // Without gravity it does not fall, but it is not kinematic, so the knock-back can still
        // move it.
        body->setUseGravity(false);
        monster->addComponent<eng::BoxCollider>(Vec3(0.8f, 1.8f, 0.8f));
        hp = monster->addComponent<Health>();
        hp->type = 2;
        hp->Hp = hp->MaxHp = 300.0f;
    }
    step();
    builtIn->getComponent<WeaponDamage>()->AttackNum = 25.0f;
    heroWeapon()->setEnabled(true);
    step(3);
    // 300 - 25 = 275, although the box stayed enabled for three steps: lasting contact does not
    // hit again.
    EXPECT_FLOAT_EQ(hp->Hp, 275.0f) << "one hit per beginning of contact";
    // The contact has to end before a second one can begin, so the box goes off before the monster
    // is put back.
    heroWeapon()->setEnabled(false);
    run(0.3);  // the knock-back slides it away; bring it back into reach
    monster->transform().setPosition(home->heroObj->transform().position());
    step();
    heroWeapon()->setEnabled(true);
    step(2);
    // The second contact takes another 25 from 275.
    EXPECT_FLOAT_EQ(hp->Hp, 250.0f);
}

TEST_F(EquipmentTest, ForgedModelFliesToTheBlacksmithsOutputPointOrSaysOnceItHasNone) {
    GameObject* out = scene().createObject("OutendPos");
    // Four units along x from where the model is forged, so the flight shows as x going from 10 to
    // 14.
    out->transform().setPosition(Vec3(14, 0, 10));
    Shield* flying = forge<Shield>("Shield", Vec3(10, 0, 10), false, &out->transform());
    Shield* lost = forge<Shield>("Shield", Vec3(-10, 0, 10), false);
    run(3.0);
    EXPECT_NEAR(flying->transform().position().x, 14.0f, 0.05f);
    EXPECT_NEAR(lost->transform().position().x, -10.0f, 1e-4f) << "without the point it stays where it was made";
    // One message for the whole three seconds, not one a frame, and none from the shield that has
    // its point.
    EXPECT_EQ(eng::Log::count("Shield: EquipmentModel.OutendPos is not set"), 1);
}

TEST_F(EquipmentTest, WeaponLightsAnExplodingMonstersFuseAndLeavesOtherKindsAlone) {
    auto monster = [&](const char* name, bool exploding) {
        eng::Scene::BuildScope b(scene());
        GameObject* m = scene().createObject(name);
        m->setTag("Enemy");
        m->transform().setPosition(home->heroObj->transform().position());
        // Kinematic, unlike the monster in the hit test, so the knock-back does not carry it out
        // of reach between swings.
        m->addComponent<eng::Rigidbody>()->setKinematic(true);
        m->addComponent<eng::BoxCollider>(Vec3(0.8f, 1.8f, 0.8f));
        auto* hp = m->addComponent<Health>();
        hp->type = 2;
        hp->EnemyType = exploding ? 3.0f : 1.0f;
        // Enough hit points to outlast two swings of 25.
        hp->Hp = hp->MaxHp = 1000.0f;
        // Both kinds get the fuse component, so EnemyType is the only difference between them.
        return m->addComponent<BlastFuse>();
    };
    BlastFuse* fuse = monster("Blast", true);
    BlastFuse* other = monster("Melee", false);
    step();
    for (int swing = 0; swing < 2; ++swing) {
        heroWeapon()->setEnabled(true);
        step(2);
        // Two steps with the box off end the contact, so the next pass of the loop is a new swing.
        heroWeapon()->setEnabled(false);
        step(2);
    }
    EXPECT_TRUE(fuse->IsPlayerAttack);
    EXPECT_FALSE(other->IsPlayerAttack) << "only the exploding kind (EnemyType 3) has a fuse to light";
}

} // namespace
} // namespace hometest
