// The exploding skeleton: the fuse and its three causes, the 2 s delay, the blast's share of
// full hit points by distance, the death and the kill count.
#include "MonsterKinds.h"

#include "game/defence/ArcherArrow.h"
#include "game/core/PoolControl.h"
#include "game/defence/Tower.h"
#include "game/defence/Trajectory.h"
#include "game/player/WeaponDamage.h"

#include <cmath>

namespace monstertest {
namespace {

class BlastTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        ground();
    }
    bool lit(const Bomber& b) const { return b.bomb->material().color.x > 0.9f && b.bomb->material().color.y < 0.3f; }
    bool open(const Bomber& b) const { return b.monster->AttackBox && b.monster->AttackBox->enabled(); }
    // Steps until the fuse is lit (at most `limit` s); then until the blast opens. Seconds
    // between the two, or -1.
    double fuseSeconds(const Bomber& b, double limit = 10.0) {
        double t = 0.0;
        const double dt = 1.0 / 60.0;
        while (!lit(b) && t < limit) {
            step();
            t += dt;
        }
        if (!lit(b)) return -1.0;
        double fuse = 0.0;
        while (!open(b) && fuse < 5.0) {
            step();
            fuse += dt;
        }
        return open(b) ? fuse : -1.0;
    }
};

TEST_F(BlastTest, EverythingCaughtLosesItsShareOfFullHitPointsByDistanceAndNothingOutside) {
    Bomber b = bomber(scene(), Vec3(0));
    ASSERT_TRUE(b.monster && b.blast && b.bomb && b.effects) << "the template carries its parts";
    struct Victim {
        const char* tag;
        int type;
        Vec3 at;
        float loss;  // of 700 full points
    };
    const Victim victims[] = {
        {"Player", 1, Vec3(0.9f, 0, 0), 560.0f},       {"ArrowTower", 3, Vec3(0, 0, 0.97f), 560.0f},
        {"wallOne", 5, Vec3(-1.05f, 0, 0.2f), 490.0f}, {"Enemy", 2, Vec3(0, 0, -1.67f), 490.0f},
        {"ArrowTower", 4, Vec3(1.4f, 0, 1.4f), 420.0f},  // 1.98
        {"wallOne", 5, Vec3(-2.07f, 0, -0.3f), 420.0f}, {"Enemy", 2, Vec3(0.3f, 0, 2.5f), 350.0f},
        {"Player", 1, Vec3(1.8f, 0, -1.8f), 350.0f},   // 2.55, inside the volume
        {"Enemy", 2, Vec3(0, 0, -4.0f), 0.0f},         // outside
        {"Tree", 0, Vec3(-0.5f, 0, -0.5f), 0.0f},      // not something the blast hurts
    };
    step();  // the agent settles the bomber on the mesh
    const Vec3 centre = b.monster->transform().position();
    std::vector<Health*> hps;
    for (const Victim& v : victims) {
        GameObject* g = target(v.tag, v.type, centre + v.at, 700.0f, Vec3(0.1f));
        Health* h = g->getComponent<Health>();
        if (v.type == 2) gm->mEnemyList.push_back(g);
        hps.push_back(h);
    }
    step();
    b.monster->OpenAttackBox();
    step(2);
    for (size_t i = 0; i < hps.size(); ++i)
        EXPECT_NEAR(700.0f - hps[i]->Hp, victims[i].loss, 0.01f) << victims[i].tag << " at " << glm::length(victims[i].at);
    EXPECT_NEAR(b.blast->HurtNum, 350.0f, 0.01f) << "HurtNum keeps the last catch";
    EXPECT_TRUE(b.effects->activeSelf());
}

TEST_F(BlastTest, EachObjectIsCaughtOncePerOpening) {
    Bomber b = bomber(scene(), Vec3(0));
    ASSERT_TRUE(b.monster && b.blast && b.bomb && b.effects) << "the template carries its parts";
    GameObject* wall = target("wallOne", 5, Vec3(1.5f, 0, 0), 1000.0f);
    wall->addComponent<eng::SphereCollider>(0.3f, Vec3(0, 0.5f, 0));  // a second collider of the same segment
    Health* hp = wall->getComponent<Health>();
    step();
    b.monster->AttackBox->setEnabled(true);
    step(5);
    EXPECT_NEAR(hp->Hp, 300.0f, 0.01f) << "two colliders, one catch";
    hp->Hp = 1000.0f;  // repaired
    b.monster->AttackBox->setEnabled(false);
    step(2);
    b.monster->AttackBox->setEnabled(true);
    step(2);
    EXPECT_NEAR(hp->Hp, 300.0f, 0.01f) << "a new opening catches it again";
}

struct FuseCase {
    const char* name;
    enum Cause { Reach, TouchTower, TouchWall, WeaponBlow, TowerArrow, CannonShell } cause;
};

class FuseCauses : public BlastTest, public ::testing::WithParamInterface<FuseCase> {};

TEST_P(FuseCauses, LightTheFuseAndTheBlastComesTwoSecondsLater) {
    const FuseCase& c = GetParam();
    heroAt(Vec3(0, 0, c.cause == FuseCase::Reach ? 6.0f : 30.0f), 180.0f);
    setHeroHp(1000.0f);
    Bomber b = bomber(scene(), Vec3(0, 0, 0));
    gm->mEnemyList.push_back(&b.monster->gameObject());
    if (c.cause == FuseCase::TouchTower || c.cause == FuseCase::TouchWall) {
        // Standing in the bomber's way to the hero. A wall segment is listed; a tower on a
        // home slot is not, so the bomber does not make for it.
        const bool tower = c.cause == FuseCase::TouchTower;
        GameObject* s = target(tower ? "ArrowTower" : "wallOne", tower ? 3 : 5, Vec3(0, 0.9f, 2.5f), 500.0f, Vec3(3.0f, 1.8f, 0.4f));
        if (!tower) gm->mAttackTager.push_back(s);
    }
    GameObject* blade = nullptr;
    if (c.cause == FuseCase::WeaponBlow) {
        // The hero's weapon volume, switched on over the bomber as a swing does.
        blade = scene().createObject("Axe");
        blade->transform().setPosition(Vec3(0, 0.9f, 0.5f));
        auto* box = blade->addComponent<eng::BoxCollider>(Vec3(1.0f));
        box->setTrigger(true);
        box->setEnabled(false);
        blade->addComponent<eng::Rigidbody>()->setKinematic(true);
        blade->addComponent<WeaponDamage>()->AttackNum = 25.0f;
        step(10);
        EXPECT_FALSE(lit(b));
        box->setEnabled(true);
    }
    if (c.cause == FuseCase::TowerArrow || c.cause == FuseCase::CannonShell) {
        gm->mAttackTager.clear();  // nothing to go for: it stands where the shot finds it
        step(10);
        EXPECT_FALSE(lit(b));
        const bool arrow = c.cause == FuseCase::TowerArrow;
        GameObject* launch = scene().createObject("LaunchPoint");
        launch->transform().setPosition(b.monster->transform().position() + Vec3(0, 3.0f, -7.0f));
        // Towers take their arrows from the pool and create their shells.
        GameObject* shot = arrow ? PoolControl::Instance().Spawn(ArcherArrow::kPoolKey, launch->transform())
                                 : scene().instantiate(eng::Resources::load(Tower::kShellPath));
        ASSERT_NE(shot, nullptr);
        shot->transform().setPosition(launch->transform().position());
        if (arrow) {
            auto* a = shot->getComponent<ArcherArrow>();
            a->target = &b.monster->gameObject();
            a->AttackNum = 5.0f;
        } else {
            auto* t = shot->getComponent<Trajectory>();
            t->target = &b.monster->gameObject();
            t->type = 2;
            t->ShellAttackNum = 5.0f;
        }
    }
    const double fuse = fuseSeconds(b);
    ASSERT_GT(fuse, 0.0) << "the fuse was lit and the blast opened";
    EXPECT_NEAR(fuse, 2.0, 1.5 / 60.0);
    EXPECT_TRUE(b.effects->activeSelf());
    const bool struck = c.cause == FuseCase::WeaponBlow || c.cause == FuseCase::TowerArrow || c.cause == FuseCase::CannonShell;
    EXPECT_EQ(b.monster->IsPlayerAttack, struck) << "only a hit marks it as struck";
    // Dead 0.5 s after the explosion, removed 0.5 s later.
    run(0.45);
    EXPECT_TRUE(gm->mEnemyList.size() == 1);
    run(0.1);
    EXPECT_TRUE(gm->mEnemyList.empty());
    EXPECT_TRUE(b.monster->animator->getBool("Death"));
    eng::Handle<GameObject> body(&b.monster->gameObject());
    run(0.6);
    EXPECT_FALSE(body) << "removed after its death";
    EXPECT_FLOAT_EQ(hud->Enemydeath, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Causes, FuseCauses,
                         ::testing::Values(FuseCase{"ReachingTheHero", FuseCase::Reach}, FuseCase{"TouchingATower", FuseCase::TouchTower},
                                           FuseCase{"TouchingAWall", FuseCase::TouchWall},
                                           FuseCase{"StruckByTheWeapon", FuseCase::WeaponBlow},
                                           FuseCase{"HitByATowerArrow", FuseCase::TowerArrow},
                                           FuseCase{"CaughtInAShellBurst", FuseCase::CannonShell}),
                         [](const ::testing::TestParamInfo<FuseCase>& i) { return std::string(i.param.name); });

TEST_F(BlastTest, AStruckBomberExplodesWhereItStandsAfterTheHeroHasWalkedAway) {
    heroAt(Vec3(0, 0, 1.6f), 180.0f);
    Bomber b = bomber(scene(), Vec3(0, 0, -6.0f));
    gm->mEnemyList.push_back(&b.monster->gameObject());
    run(1.0);
    ASSERT_FALSE(lit(b));
    b.monster->IsPlayerAttack = true;  // what every blow sets
    step();
    const eng::Vec3 at = b.monster->transform().position();
    hero->transform().setPosition(Vec3(20, 0, 20));
    run(1.95);
    EXPECT_FALSE(open(b));
    run(0.1);
    EXPECT_TRUE(open(b));
    // Its agent brakes at once (walking on it would have covered 6 m).
    EXPECT_LT(glm::length(b.monster->transform().position() - at), 0.75f);
    EXPECT_FLOAT_EQ(heroHp->Hp, heroHp->MaxHp) << "the hero is out of reach";
}

TEST_F(BlastTest, ABlastKillingOtherMonstersCountsEachKillOnce) {
    // Nothing to attack: the three stand together.
    Bomber b = bomber(scene(), Vec3(0));
    Bomber other = bomber(scene(), Vec3(1.5f, 0, 0));
    GameObject* plain = target("Enemy", 2, Vec3(-1.5f, 0, 0), 40.0f);
    for (GameObject* g : {&b.monster->gameObject(), &other.monster->gameObject(), plain}) gm->mEnemyList.push_back(g);
    step();
    other.monster->getComponent<Health>()->Hp = 10.0f;  // wounded: 0.7 of its 75 finishes it
    plain->getComponent<Health>()->Hp = 10.0f;
    b.monster->IsPlayerAttack = true;
    run(2.2);
    EXPECT_FLOAT_EQ(hud->Enemydeath, 2.0f) << "the plain skeleton and the other bomber";
    EXPECT_EQ(gm->mEnemyList.size(), 1u) << "only the exploding one is still listed, until its own death";
    run(3.0);
    EXPECT_FLOAT_EQ(hud->Enemydeath, 3.0f) << "one per monster, however often their deaths run";
    EXPECT_TRUE(gm->mEnemyList.empty());
    // Killed only by the blast, the other bomber lies where it fell, its fuse never lit.
    EXPECT_FALSE(other.monster->destroyed());
    EXPECT_FALSE(open(other));
    EXPECT_TRUE(other.monster->animator->getBool("Death"));
}

TEST_F(BlastTest, GoesForTheHeroUntilATowerIsListedThenForTowersOnly) {
    heroAt(Vec3(0, 0, 8), 180.0f);
    Bomber b = bomber(scene(), Vec3(0));
    step();
    EXPECT_EQ(b.monster->nearbyPlayer.get(), &hero->gameObject());
    GameObject* far = target("ArrowTower", 3, Vec3(-12, 0.5f, 0), 500.0f, Vec3(1.0f));
    GameObject* nearer = target("ArrowTower", 3, Vec3(10, 0.5f, 0), 500.0f, Vec3(1.0f));
    gm->mAttackTager.push_back(far);
    gm->mAttackTager.push_back(nearer);
    step();
    EXPECT_EQ(b.monster->nearbyPlayer.get(), nearer) << "the nearest tower, though the hero is nearer still";
    EXPECT_TRUE(b.monster->IsArrowTower);
    // Both towers fall: it keeps heading where the last one it chose stood.
    for (GameObject* t : {far, nearer}) t->getComponent<Health>()->Hp = 0.0f;
    step(2);
    EXPECT_EQ(gm->mAttackTager.size(), 1u);
    run(1.0);
    EXPECT_EQ(b.monster->nearbyPlayer.get(), nearer);
    EXPECT_GT(b.monster->transform().position().x, 1.0f) << "walking towards the fallen tower";
}

} // namespace
} // namespace monstertest
