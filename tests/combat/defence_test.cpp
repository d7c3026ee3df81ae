/*
 * Sets up towers and motionless monsters and checks target choice, firing interval, damage,
 * projectile flight and the return to the pool. A tower gathers IntervalTime while a monster from
 * gm->mEnemyList is in range, then sends out an ArcherArrow or a Trajectory that carries its
 * damage, which the tests read from the projectile or from the monster's health. Editing
 * mEnemyList changes what a tower may aim at, not what a projectile can hit. Saved levels go into
 * PlayeData before the tower is made. The last fixture covers Shell and BowAndArrow, spawned by
 * hand from small test prefabs.
 */
#include "CombatFixture.h"

#include "game/defence/ArcherArrow.h"
#include "game/defence/BartizanDestroy.h"
#include "game/defence/BowAndArrow.h"
#include "game/core/PoolControl.h"
#include "game/defence/Shell.h"
#include "game/defence/ShellAttack.h"
#include "game/defence/Tower.h"
#include "game/defence/Trajectory.h"
#include "game/monsters/Corpse.h"
#include "game/player/BlastFuse.h"

#include "engine/physics/SphereCollider.h"

#include <cmath>

using namespace combattest;

namespace {

class DefenceTest : public CombatTest {
protected:
    // A restored home-slot tower ("Sylvark/Architecture/Bartizan1" archer, "…3" cannon) at `at`.
    Tower* tower(int kind, const Vec3& at) {
        // Kind 0 is the archer, another value the cannon. The object that carries the Tower goes
        // into mAttackTager, not the prefab's root. ADD_FAILURE marks the test as failed and lets
        // the function return null; a fatal ASSERT_ would not compile in a function that returns a
        // value.
        GameObject* root = scene().instantiate(eng::Resources::load(kind == 0 ? "Sylvark/Architecture/Bartizan1" : "Sylvark/Architecture/Bartizan3"),
                                               at, eng::Quat(1, 0, 0, 0));
        Tower* t = root ? root->getComponentInChildren<Tower>() : nullptr;
        if (!t) {
            ADD_FAILURE() << "no tower";
            return nullptr;
        }
        gm->mAttackTager.push_back(&t->gameObject());
        return t;
    }
    // A monster that stands still: a skeleton whose behaviour is switched off.
    GameObject* dummy(const Vec3& at, float hp = 1000.0f) {
        GameObject* m = skeleton(1, content::monsters::kMelee, at);
        // With behaviour and agent both off it stays in place, yet it remains in mEnemyList as a
        // target. Each call advances the scene by one frame, so a tower that already stands can
        // gather time while several dummies are made.
        m->getComponent<Corpse>()->setEnabled(false);
        m->getComponent<eng::NavMeshAgent>()->setEnabled(false);
        step();
        // Written after the step, so that nothing the first frame sets can replace it. MaxHp is
        // left as it was.
        m->getComponent<Health>()->Hp = hp;
        return m;
    }
    // An arrow given back to the pool is inactive and drops out of this result; the tests take
    // that as the sign that its flight is over.
    std::vector<ArcherArrow*> flyingArrows() { return scene().findObjectsOfType<ArcherArrow>(); }
    float hpOf(GameObject* g) { return g->getComponent<Health>()->Hp; }
};

// The three levels are saved before the tower is made. damage is what one projectile carries,
// health the tower's own hit points.
struct NumbersCase {
    const char* name;
    int kind, level, attackLevel, hpLevel;
    float damage, health;
};

class TowerNumbers : public DefenceTest, public ::testing::WithParamInterface<NumbersCase> {};

TEST_P(TowerNumbers, ShotDamageAndHealthFollowTheLevelAndTheCollege) {
    const NumbersCase& c = GetParam();
    PlayeData::SetLevel(c.level);
    PlayeData::SetDefenseTowerAttack(c.attackLevel);
    PlayeData::SetDefenseTowerHP(c.hpLevel);
    arena();
    Tower* t = tower(c.kind, Vec3(0, 0, 0));
    step();
    EXPECT_FLOAT_EQ(t->getComponent<Health>()->Hp, c.health);
    EXPECT_FLOAT_EQ(t->getComponent<Health>()->MaxHp, c.health);
    EXPECT_EQ(t->Range, c.kind == 1 ? 4.0f : 5.5f);
    EXPECT_EQ(t->Interval, c.kind == 1 ? 3.0f : 1.0f);
    dummy(Vec3(0, 0, 3.0f));
    // -1 stands for no shot seen yet. Four seconds cover the cannon's interval of 3, and the dummy
    // at 3 units is inside both ranges.
    float shot = -1;
    for (int f = 0; f < 60 * 4 && shot < 0; ++f) {
        step();
        // An arrow carries its damage in AttackNum, a shell in ShellAttackNum.
        if (c.kind == 0)
            for (ArcherArrow* a : flyingArrows()) shot = a->AttackNum;
        else
            for (Trajectory* s : scene().findObjectsOfType<Trajectory>()) shot = s->ShellAttackNum;
    }
    EXPECT_FLOAT_EQ(shot, c.damage);
    // The increase for levels belongs to the shot. If it stayed in the tower, damage would pile up
    // from one shot to the next.
    EXPECT_FLOAT_EQ(t->AttackNumber, c.kind == 1 ? 20.0f : 10.0f) << "the base is restored after each shot";
}

// The damage column fits the base plus 4 per level and 6 per attack level: 10 + 4 x 5 + 6 x 2 = 42
// for the archer, 20 + 4 x 3 + 6 x 1 = 38 for the cannon.
INSTANTIATE_TEST_SUITE_P(Table, TowerNumbers,
                         ::testing::Values(NumbersCase{"ArcherLevel1", 0, 1, 0, 0, 14, 1000}, NumbersCase{"CannonLevel1", 1, 1, 0, 0, 24, 1000},
                                           NumbersCase{"ArcherLevel5College2And3", 0, 5, 2, 3, 42, 6300},
                                           NumbersCase{"CannonLevel3College1And1", 1, 3, 1, 1, 38, 3300}),
                         [](const ::testing::TestParamInfo<NumbersCase>& i) { return std::string(i.param.name); });

TEST_F(DefenceTest, TowerAimsAtTheNearestEarlierOnTiesAndTurnsItsShooter) {
    arena();
    Tower* t = tower(0, Vec3(0, 0, 0));
    GameObject* far = dummy(Vec3(0, 0, 5));
    // This dummy and the next are both 3 units away. This one entered the list first, so it wins
    // the tie.
    GameObject* tieA = dummy(Vec3(3, 0, 0));
    dummy(Vec3(-3, 0, 0));
    step();
    EXPECT_EQ(t->nearbyEnemy.get(), tieA);
    const Vec3 facing = t->gongshou->forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-3f) << "the archer turns to the monster";
    EXPECT_NEAR(t->gongshou->localEulerAngles().x, 0.0f, 1e-3f);
    tieA->getComponent<Health>()->RefreshHp(1e6f, 0);
    step(2);
    // The dummy at x = -3 is still nearer than the one at 5, so the far one must not come up yet.
    EXPECT_NE(t->nearbyEnemy.get(), far);
}

TEST_F(DefenceTest, CannonTurnsItsBarrelWhichPointsBackwards) {
    arena();
    Tower* t = tower(1, Vec3(0, 0, 0));
    dummy(Vec3(0, 0, -3));
    dummy(Vec3(3, 0, 0));
    // Drops the dummy at -z, the first one entered, and leaves the one at +x as the target to turn
    // to.
    gm->mEnemyList.erase(gm->mEnemyList.begin());
    step();
    EXPECT_NEAR(-t->gongshou->forward().x, 1.0f, 1e-3f);
}

TEST_F(DefenceTest, ArcherHoldsFireAtExactlyItsRangeAndFiresAtItsInterval) {
    arena();
    Tower* t = tower(0, Vec3(0, 0, 0));
    step();
    GameObject* m = dummy(Vec3(0, 0, 5.5f));
    run(2.0);
    EXPECT_TRUE(flyingArrows().empty()) << "exactly at range is out of range";
    // The time stays at 0 while nothing is in range, so the full interval starts only when the
    // monster comes inside. That makes the first shot's frame below predictable.
    EXPECT_FLOAT_EQ(t->IntervalTime, 0.0f);
    EXPECT_TRUE(t->animator->getBool("Idle"));
    m->transform().setPosition(Vec3(0, 0, 5.4f));
    int firstShot = -1;
    std::vector<int> shots;
    for (int f = 1; f <= 200; ++f) {
        const float before = t->IntervalTime;
        step();
        // Firing puts IntervalTime back, so a fall from one frame to the next marks a shot. 200
        // frames leave room for three, at 61, 122 and 183.
        if (t->IntervalTime < before) shots.push_back(f);
    }
    ASSERT_GE(shots.size(), 3u);
    firstShot = shots[0];
    // 1/60 s a frame: the gathered time first exceeds one second on the 61st frame.
    EXPECT_EQ(firstShot, 61);
    EXPECT_EQ(shots[1] - shots[0], 61);
    EXPECT_TRUE(t->animator->getBool("Attack"));
}

TEST_F(DefenceTest, ArrowsHomeInAndGoBackToThePoolWhichStopsGrowing) {
    PlayeData::SetLevel(1);
    arena();
    tower(0, Vec3(0, 0, 0));
    GameObject* m = dummy(Vec3(2, 0, 4), 1e6f);
    run(1.2);
    // The first shot falls at about one second, so at 1.2 the arrow is still on its way.
    ASSERT_EQ(flyingArrows().size(), 1u);
    ArcherArrow* arrow = flyingArrows()[0];
    // The monster walks away after the shot: the arrow follows it.
    m->transform().setPosition(Vec3(-1, 0, 4.5f));
    run(0.5);
    EXPECT_FLOAT_EQ(1e6f - hpOf(m), 14.0f);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    // A returned arrow is also put back at the origin.
    EXPECT_EQ(arrow->transform().position(), Vec3(0));
    run(10.0);
    // About 11.7 seconds at one shot per 61 frames make 11 shots, the last launched early enough
    // to land. Each takes 14, the archer's level 1 damage in the table above.
    EXPECT_FLOAT_EQ(1e6f - hpOf(m), 14.0f * 11);
    size_t live = 0;
    // The pool is shared through Instance(), so entries that are empty or belong to another scene
    // are left out of the count.
    for (const auto& h : PoolControl::Instance().Find(ArcherArrow::kPoolKey)->pool())
        if (h && &h->scene() == &scene()) ++live;
    EXPECT_EQ(live, 1u) << "one arrow in flight at a time: one copy serves every shot";
}

TEST_F(DefenceTest, AnArrowWhoseTargetDiesMidFlightGoesBack) {
    arena();
    tower(0, Vec3(0, 0, 0));
    GameObject* m = dummy(Vec3(0, 0, 5));
    // Just past the 61st frame: the arrow has left but cannot have covered the 5 units yet.
    run(1.03);
    ASSERT_EQ(flyingArrows().size(), 1u);
    ArcherArrow* arrow = flyingArrows()[0];
    // The monster vanishes without being hit, so the arrow has to notice by itself that its target
    // is gone.
    scene().destroy(m);
    step(2);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    EXPECT_TRUE(flyingArrows().empty());
}

TEST_F(DefenceTest, AnArrowHitsTheFirstMonsterInItsWay) {
    arena();
    tower(0, Vec3(0, 0, 0));
    GameObject* target = dummy(Vec3(0, 0, 5.3f));
    run(1.0);
    GameObject* blocker = dummy(Vec3(0, 0, 4.3f));
    // The blocker is the last one entered. Left in the list at 4.3 units, it would be nearer than
    // the target at 5.3 and be aimed at itself, so a hit in passing would prove nothing.
    gm->mEnemyList.pop_back();  // not a target of the tower, only in the way
    run(0.6);
    EXPECT_LT(hpOf(blocker), 1000.0f);
    EXPECT_FLOAT_EQ(hpOf(target), 1000.0f);
}

TEST_F(DefenceTest, AShellBurstHurtsEveryMonsterInsideOnceAndNothingOutside) {
    PlayeData::SetLevel(1);
    arena();
    tower(1, Vec3(0, 0, 0));
    // Measured from the first dummy, the others inside stand 0.8 and about 0.86 units away, while
    // the one outside is 3.5 away.
    std::vector<GameObject*> inside = {dummy(Vec3(0, 0, 3.5f)), dummy(Vec3(0.8f, 0, 3.5f)), dummy(Vec3(-0.5f, 0, 4.2f))};
    GameObject* outside = dummy(Vec3(0, 0, 7.0f));
    // Keeps the first dummy as the sole target, which fixes where the shell comes down. The burst
    // must reach the others although they are not in the list.
    gm->mEnemyList.resize(1);
    run(3.2);
    ASSERT_EQ(scene().findObjectsOfType<Trajectory>().size(), 1u);
    // This makes a little over 5.2 seconds in all, so a second shell, due after 6, cannot add
    // damage or still be in the scene.
    run(2.0);
    for (GameObject* m : inside) EXPECT_FLOAT_EQ(hpOf(m), 1000.0f - 24.0f);
    EXPECT_FLOAT_EQ(hpOf(outside), 1000.0f);
    EXPECT_TRUE(eng::Log::contains("炮弹攻击Enemy"));
    EXPECT_TRUE(scene().findObjectsOfType<Trajectory>().empty()) << "the shell is gone 1.5 s after landing";
}

TEST_F(DefenceTest, TowerShotsLightAnExplodingSkeletonsFuse) {
    arena();
    Tower* archer = tower(0, Vec3(-2, 0, 0));
    Tower* cannon = tower(1, Vec3(2, 0, 0));
    // Switched off so that the first check can be met by the archer's arrow alone.
    cannon->setEnabled(false);
    GameObject* bomber = dummy(Vec3(0, 0, 3));
    GameObject* plain = dummy(Vec3(0.5f, 0, 3.3f));
    // EnemyType 3 is the exploding kind here. A BlastFuse on a monster of another type must stay
    // unlit even when a shot hits it.
    bomber->getComponent<Health>()->EnemyType = 3;
    auto* fuse = bomber->addComponent<BlastFuse>();
    auto* unused = plain->addComponent<BlastFuse>();  // not the exploding kind: never lit
    gm->mEnemyList = {bomber};
    run(1.6);
    EXPECT_TRUE(fuse->IsPlayerAttack) << "the archer's arrow lit it";
    // Cleared, and the archer switched off, so that the second check can be met by the shell
    // alone.
    fuse->IsPlayerAttack = false;
    archer->setEnabled(false);
    cannon->setEnabled(true);
    // The plain dummy is about 3.6 units from the cannon, inside its range of 4, and about 0.6
    // from the bomber, which the burst reaches without its being aimed at.
    gm->mEnemyList = {plain};
    run(4.0);  // a shell bursts on the plain one, the bomber beside it
    EXPECT_TRUE(fuse->IsPlayerAttack) << "the shell's burst lit it";
    EXPECT_FALSE(unused->IsPlayerAttack);
}

TEST_F(DefenceTest, ATowerWithoutALaunchPointSaysSoOnceAndHoldsFire) {
    arena();
    Tower* t = tower(0, Vec3(0, 0, 0));
    t->LaunchPoint = nullptr;
    dummy(Vec3(0, 0, 3));
    // Earlier log text is dropped so that the count covers this run alone. In 3.5 seconds an
    // archer would fire three times, so a count of 1 shows that the message is not repeated.
    eng::Log::clearCaptured();
    run(3.5);
    EXPECT_TRUE(flyingArrows().empty());
    EXPECT_EQ(eng::Log::count("LaunchPoint is not set; the shot skipped"), 1);
}

struct HeadingCase {
    const char* name;
    Vec3 to;
    float degrees;
};

class Heading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(Heading, IsMeasuredFromZTowardsX) {
    // The start is (1, 0, 1) and not the origin, so a heading worked out from the goal's position
    // alone would fail.
    EXPECT_NEAR(Trajectory::GetAngleToStop(Vec3(1, 0, 1), Vec3(1, 0, 1) + GetParam().to), GetParam().degrees, 1e-3f);
}

// The table agrees with atan2(x, z) in degrees: x = 1 and z = -1 give 135. Straight back is +180;
// -180 would fail although it is the same direction. Height does not count, as the first row
// differs in y alone and gives 0.
INSTANTIATE_TEST_SUITE_P(Directions, Heading,
                         ::testing::Values(HeadingCase{"Same", Vec3(0, 5, 0), 0}, HeadingCase{"PlusX", Vec3(2, 0, 0), 90},
                                           HeadingCase{"MinusX", Vec3(-2, 0, 0), -90}, HeadingCase{"MinusZ", Vec3(0, 0, -2), 180},
                                           HeadingCase{"PlusZ", Vec3(0, 0, 2), 0}, HeadingCase{"BackRight", Vec3(1, 0, -1), 135},
                                           HeadingCase{"BackLeft", Vec3(-1, 0, -1), -135}, HeadingCase{"FrontLeft", Vec3(-1, 0, 1), -45}),
                         [](const ::testing::TestParamInfo<HeadingCase>& i) { return std::string(i.param.name); });

TEST_F(DefenceTest, AnArcLandsWhereTheTargetStoodAndNeverBelowTheMinimumHeight) {
    arena();
    GameObject* hero = post("Player", Vec3(0, 0, 3), 300, 1);
    GameObject* arrow = scene().instantiate(eng::Resources::load("Sylvark/Architecture/Arrpw"), Vec3(0, 1, 0), eng::Quat(1, 0, 0, 0));
    auto* t = arrow->getComponent<Trajectory>();
    // The arrow is made by hand, so target and type must be set before the first step, which plans
    // the arc from them.
    t->target = hero;
    t->type = 1;
    step();
    EXPECT_FLOAT_EQ(t->height, 1.86f) << "a target closer than 3.72 gets the minimum arc";
    // The distance is measured on the flat: 3, although the arrow starts one unit higher and the
    // straight line is about 3.16.
    EXPECT_NEAR(t->_totalDistance, 3.0f, 1e-4f);
    float top = 0;
    hero->transform().setPosition(Vec3(4, 0, 3));  // moves away after the shot
    for (int f = 0; f < 30 && t->_isFiring; ++f) {
        step();
        top = std::max(top, arrow->transform().position().y);
    }
    EXPECT_FALSE(t->_isFiring);
    // The start is at height 1 and the target at 0, so midway the straight line is at 0.5 and the
    // arc adds 1.86, which makes 2.36. The tolerance allows for an apex that falls between two
    // frames.
    EXPECT_NEAR(top, 1.0f - 0.5f + 1.86f, 0.1f) << "start, half the drop and the apex";
}

TEST_F(DefenceTest, AStraightUpShotStaysWhereItStarted) {
    arena();
    // Same x and z as the arrow, five units above it, so there is no flat distance to cover. The
    // exact comparison at the end would also catch a position spoiled by a division by zero.
    GameObject* above = post("ArrowTower", Vec3(2, 6, 2));
    GameObject* arrow = scene().instantiate(eng::Resources::load("Sylvark/Architecture/Arrpw"), Vec3(2, 1, 2), eng::Quat(1, 0, 0, 0));
    auto* t = arrow->getComponent<Trajectory>();
    t->target = above;
    t->type = 1;
    step(2);
    EXPECT_FALSE(t->_isFiring);
    EXPECT_EQ(arrow->transform().position(), Vec3(2, 1, 2));
}

TEST_F(DefenceTest, AMonsterArrowOnTheGroundNoLongerHurtsButStillGoes) {
    arena();
    GameObject* hero = post("Player", Vec3(0, 0, 0), 300, 1);
    hero->addComponent<eng::Rigidbody>()->setKinematic(true);
    auto* body = hero->addComponent<eng::CapsuleCollider>(0.35f, 1.8f, eng::CapsuleCollider::Axis::Y, Vec3(0, 0.9f, 0));
    // Without a body the hero lets the arrow pass, so it reaches the ground unspent.
    body->setEnabled(false);
    GameObject* arrow = scene().instantiate(eng::Resources::load("Sylvark/Architecture/Arrpw"), Vec3(0, 0.2f, 3), eng::Quat(1, 0, 0, 0));
    auto* t = arrow->getComponent<Trajectory>();
    t->target = hero;
    t->type = 1;
    t->AttackNum = 50;
    // This arrow is destroyed at its end, so a handle and not the active flag tells when it has
    // gone.
    eng::Handle<GameObject> h(arrow);
    run(0.6);
    ASSERT_TRUE(h);
    EXPECT_TRUE(t->TimeAd > 0.0f) << "it touched the ground";
    hero->transform().setPosition(arrow->transform().position());
    // The arrow now touches the hero. A hit would take 50 and leave 250.
    body->setEnabled(true);
    run(0.1);
    EXPECT_FLOAT_EQ(hpOf(hero), 300.0f);
    EXPECT_FALSE(h);
}

TEST_F(DefenceTest, RuinsOfFallenTowersAreClearedAfterAWin) {
    arena();
    Tower* t = tower(0, Vec3(0, 0, 0));
    // The slot is the tower's parent and also holds the ruin, so it is the object to watch after
    // the tower has fallen.
    eng::Transform* slot = t->transform().parent();
    step();
    t->getComponent<Health>()->RefreshHp(1e6f, 0);
    step();
    // The fallen tower is switched off, not destroyed, and the ruin in the same slot shows in its
    // place. The slot itself stays active until IsWin is set.
    EXPECT_FALSE(t->gameObject().activeSelf());
    GameObject* ruin = slot->find("BartizanDestroy") ? &slot->find("BartizanDestroy")->gameObject() : nullptr;
    ASSERT_NE(ruin, nullptr);
    EXPECT_TRUE(ruin->activeSelf());
    EXPECT_TRUE(slot->gameObject().activeSelf());
    gm->IsWin = true;
    step();
    EXPECT_FALSE(slot->gameObject().activeSelf());
}


} // namespace

namespace {

// The two projectiles no tower fires, as a scene may carry them: pooled copies of small test
// prefabs.
class SceneProjectilesTest : public DefenceTest {
protected:
    // arena() runs here after the base SetUp, so the tests of this class start with the arena
    // built and need not call it.
    void SetUp() override {
        DefenceTest::SetUp();
        arena();
        // The factory builds in the scene it is handed and captures nothing of the fixture, so it
        // does not depend on this test object staying alive. The body is kinematic and the sphere
        // a trigger, so physics neither moves the projectile nor lets it push what it touches.
        eng::Resources::registry().registerPrefab("Test/Shell", [](eng::Scene& s) {
            GameObject* g = s.createObject("Shell");
            g->addComponent<eng::Rigidbody>()->setKinematic(true);
            g->addComponent<eng::SphereCollider>(0.2f)->setTrigger(true);
            auto* shell = g->addComponent<Shell>();
            GameObject* blast = s.createObject("ShellAttack", &g->transform());
            shell->ShellAttack = blast;
            return g;
        });
        eng::Resources::registry().registerPrefab("Test/BowAndArrow", [](eng::Scene& s) {
            GameObject* g = s.createObject("BowAndArrow");
            g->addComponent<eng::Rigidbody>()->setKinematic(true);
            g->addComponent<eng::SphereCollider>(0.2f)->setTrigger(true);
            g->addComponent<BowAndArrow>();
            return g;
        });
        from = scene().createObject("From");
        from->transform().setPosition(Vec3(0, 1, 0));
    }
    GameObject* from = nullptr;
};

TEST_F(SceneProjectilesTest, AShellFliesToWhereItsTargetStoodAndLeavesAfterLanding) {
    GameObject* m = dummy(Vec3(0, 0, 4));
    GameObject* g = PoolControl::Instance().Spawn("Test/Shell", from->transform());
    ASSERT_NE(g, nullptr);
    auto* shell = g->getComponent<Shell>();
    shell->target = m;
    g->setActive(false);  // enabled again with its target set: it stores where the target stands
    g->setActive(true);
    EXPECT_EQ(shell->targetPos, Vec3(0, 0, 4));
    run(0.3);
    // At 0.3 seconds it is still under way, past z = 1.5. By 1.3 seconds it must have landed,
    // waited and been given back.
    EXPECT_GT(g->transform().position().z, 1.5f);
    run(1.0);
    EXPECT_FALSE(g->activeSelf()) << "given back 0.2 s after it touched the ground";
    EXPECT_EQ(g->transform().position(), Vec3(0));
}

TEST_F(SceneProjectilesTest, ABowArrowGoesBackWhenItTouchesTheHeroItWasAimedAt) {
    GameObject* hero = post("Player", Vec3(0, 0, 6), 300, 1);
    hero->addComponent<eng::Rigidbody>()->setKinematic(true);
    hero->addComponent<eng::CapsuleCollider>(0.35f, 1.8f, eng::CapsuleCollider::Axis::Y, Vec3(0, 0.9f, 0));
    GameObject* g = PoolControl::Instance().Spawn("Test/BowAndArrow", from->transform());
    auto* arrow = g->getComponent<BowAndArrow>();
    arrow->TowerEnemy = hero;
    // Off and on again, as with the shell, so that enabling finds TowerEnemy already set.
    g->setActive(false);
    g->setActive(true);
    step();
    EXPECT_GT(arrow->transform().forward().y, 0.1f) << "it starts nose up";
    run(1.0);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_FLOAT_EQ(hero->getComponent<Health>()->Hp, 300.0f) << "it does no damage";
}

TEST_F(SceneProjectilesTest, ABowArrowWithNothingToTouchGoesBackAfterFiveSeconds) {
    // Forty units away and at launch height, so that time and not a touch ends the flight. The
    // checks at 4.9 and 5.1 seconds close in on the limit from both sides.
    GameObject* post1 = post("ArrowTower", Vec3(0, 1, 40));
    GameObject* g = PoolControl::Instance().Spawn("Test/BowAndArrow", from->transform());
    g->getComponent<BowAndArrow>()->TowerEnemy = post1;
    g->setActive(false);
    g->setActive(true);
    run(4.9);
    EXPECT_TRUE(g->activeSelf());
    run(0.2);
    EXPECT_FALSE(g->activeSelf());
}

} // namespace
