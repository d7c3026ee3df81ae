/*
 * Drives skeletons through a small arena frame by frame and checks how Corpse picks its target,
 * walks, strikes, shoots, is knocked back and dies. A test saves a level in PlayeData if it needs
 * one, places targets with post() and a monster with skeleton(), advances time with step() or
 * run(), and then reads Corpse, Health and the navigation components directly. The targets sit in
 * gm->mAttackTager and their order there settles ties, so the order of the post() calls matters.
 * Expected damage comes from tier1Blow(), which reads the game's template tables, while
 * CorpseNumbers spells its values out.
 */
#include "CombatFixture.h"

#include "game/core/PoolControl.h"
#include "game/config/MonsterTemplates.h"
#include "game/defence/Trajectory.h"
#include "game/monsters/Corpse.h"
#include "game/player/Arms.h"

#include "engine/physics/SphereCollider.h"

#include <cmath>

using namespace combattest;
using content::monsters::kLongRange;
using content::monsters::kMelee;

namespace {

class CorpseTest : public CombatTest {
protected:
    Corpse* corpseOf(GameObject* m) { return m->getComponent<Corpse>(); }
    Health* hp(GameObject* g) { return g->getComponent<Health>(); }
};

// A tier-1 skeleton's blow at a level: its template's attack and the kind's fixed increments.
float tier1Blow(int kind, int level) {
    // Row 0 of the templates is tier 1 and the kind picks the column. With the attack of 2 and the
    // step of 10 that CorpseNumbers expects, a melee blow at level 1 is 2 + 10 x 1 = 12 and a
    // ranged one at level 2 is 22.
    return kMonsterTemplates[0][static_cast<std::size_t>(kind)].Attack +
           kMonsterAttackPerLevel[static_cast<std::size_t>(kind)] * static_cast<float>(level);
}

// One row of the level table: kind and level go in, hp and attack are the numbers the skeleton
// must come out with.
struct LevelCase {
    const char* name;
    int kind;
    int level;
    float hp;
    float attack;
};

class CorpseNumbers : public CorpseTest, public ::testing::WithParamInterface<LevelCase> {};

// The plain tier-1 skeleton carries the base numbers of its kind.
TEST_P(CorpseNumbers, HitPointsAndAttackFollowTheSavedLevel) {
    const LevelCase& c = GetParam();
    // The level must be saved before the skeleton is made, and the numbers are read after one
    // step.
    PlayeData::SetLevel(c.level);
    arena();
    GameObject* m = skeleton(1, c.kind, Vec3(0, 0, 10));
    step();
    EXPECT_FLOAT_EQ(corpseOf(m)->AttackNum, c.attack);
    // A new skeleton starts at full health, so the current value, the maximum and total_power must
    // agree.
    EXPECT_FLOAT_EQ(hp(m)->Hp, c.hp);
    EXPECT_FLOAT_EQ(hp(m)->MaxHp, c.hp);
    EXPECT_FLOAT_EQ(hp(m)->total_power, c.hp);
    // Type is 0 for a melee skeleton and non-zero for a ranged one, so one comparison of truth
    // values serves both kinds.
    EXPECT_EQ(corpseOf(m)->Type != 0, c.kind == kLongRange);
}

// The rows lie on a straight line per level: attack goes from 2 to 2 + 4 x 10 = 42 for both kinds,
// hit points from 75 to 75 + 4 x 25 = 175 for melee and from 50 to 150 for ranged. The lambda
// names the tests; GoogleTest accepts letters, digits and underscores there, and the names must
// differ within the suite.
INSTANTIATE_TEST_SUITE_P(Levels, CorpseNumbers,
                         ::testing::Values(LevelCase{"MeleeLevel0", kMelee, 0, 75, 2}, LevelCase{"MeleeLevel4", kMelee, 4, 175, 42},
                                           LevelCase{"RangedLevel0", kLongRange, 0, 50, 2},
                                           LevelCase{"RangedLevel4", kLongRange, 4, 150, 42}),
                         [](const ::testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

// A higher tier of a kind is tougher and hits harder at the same level, and every tier gains
// the same per level.
TEST_F(CorpseTest, EachTierOutdoesTheOneBelowAtTheSameLevel) {
    arena();
    for (int kind : {kMelee, kLongRange}) {
        // The first index is 0 for level 10 and 1 for level 14. The second is the tier itself, 1
        // to 3, so column 0 stays unused.
        float hpAt[2][4] = {}, attackAt[2][4] = {};
        for (int l = 0; l < 2; ++l) {
            PlayeData::SetLevel(l == 0 ? 10 : 14);
            for (int tier = 1; tier <= 3; ++tier) {
                GameObject* m = skeleton(tier, kind, Vec3(static_cast<float>(tier * 3), 0, 10));
                step();
                hpAt[l][tier] = hp(m)->MaxHp;
                attackAt[l][tier] = corpseOf(m)->AttackNum;
                // The numbers are copied out first, because m must not be used once it is
                // destroyed.
                scene().destroy(m);
            }
        }
        for (int tier = 2; tier <= 3; ++tier) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " tier " + std::to_string(tier));
            // Each tier is compared with the one below at level 10. Tier 1 melee attacks with 2 +
            // 10 x 10 = 102 there, so tier 2 needs at least 127.5.
            EXPECT_GE(hpAt[0][tier], 1.5f * hpAt[0][tier - 1]);
            EXPECT_GE(attackAt[0][tier], 1.25f * attackAt[0][tier - 1]);
            // The gain spans the four levels from 10 to 14 and is held against tier 1's. For
            // attack that is 4 x 10 = 40, whatever the base of the tier.
            EXPECT_FLOAT_EQ(hpAt[1][tier] - hpAt[0][tier], hpAt[1][1] - hpAt[0][1]) << "the same gain per level";
            EXPECT_FLOAT_EQ(attackAt[1][tier] - attackAt[0][tier], attackAt[1][1] - attackAt[0][1]);
        }
    }
}

// The last level's toughest plain skeleton stands up to the axe the careful bot brings there
// (weapon level 26 at most on entry, see the README's design notes): three swings at least.
TEST_F(CorpseTest, ALastLevelTierThreeMeleeTakesThreeSwingsOfTheBestAxeBroughtThere) {
    PlayeData::SetLevel(30);
    arena();
    GameObject* m = skeleton(3, kMelee, Vec3(0, 0, 10));
    step();
    // Strictly more than the damage of two swings means that the second one leaves it standing.
    // With equal numbers two swings would be enough, so equality must fail.
    EXPECT_GT(hp(m)->MaxHp, 2.0f * Arms::DamageForLevel(26));
}

// The distances are measured from the skeleton. heroFirstInList sets which of the two is posted
// first, and expected is the tag of the one that must be chosen.
struct TargetCase {
    const char* name;
    float heroDistance;
    float towerDistance;
    bool heroFirstInList;
    const char* expected;
};

class CorpseTargets : public CorpseTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CorpseTargets, HeroWithinFiveWinsOtherwiseTheNearestEarlierOnTies) {
    const TargetCase& c = GetParam();
    arena();
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 0));
    // The hero lies along +x and the tower along -z, so the two distances can be set independently
    // and the two never overlap.
    auto addHero = [&] { post("Player", Vec3(c.heroDistance, 0, 0), 300, 1); };
    auto addTower = [&] { post("ArrowTower", Vec3(0, 0, -c.towerDistance)); };
    if (c.heroFirstInList) {
        addHero();
        addTower();
    } else {
        addTower();
        addHero();
    }
    step();
    ASSERT_TRUE(corpseOf(m)->nearbyPlayer);
    EXPECT_EQ(corpseOf(m)->nearbyPlayer->tag(), c.expected);
}

// In the first three rows the tower is 1 unit away, so the hero at 4.9 wins although he is
// farther, and at 5.1 he loses. In the two ties both stand at 7, beyond the hero's five units, so
// the list order alone decides.
INSTANTIATE_TEST_SUITE_P(Choice, CorpseTargets,
                         ::testing::Values(TargetCase{"HeroAt4_9", 4.9f, 1.0f, true, "Player"},
                                           TargetCase{"HeroAt5_1", 5.1f, 1.0f, true, "ArrowTower"},
                                           TargetCase{"HeroListedLastStillWinsWithin5", 4.9f, 1.0f, false, "Player"},
                                           TargetCase{"TieGoesToTheEarlierHero", 7.0f, 7.0f, true, "Player"},
                                           TargetCase{"TieGoesToTheEarlierTower", 7.0f, 7.0f, false, "ArrowTower"}),
                         [](const ::testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.name); });

TEST_F(CorpseTest, TargetStaysWhenTheListHasNothingUsable) {
    arena();
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 0));
    GameObject* tower = post("ArrowTower", Vec3(8, 0, 0));
    step();
    EXPECT_EQ(corpseOf(m)->nearbyPlayer.get(), tower);
    // Emptying the list leaves the tower itself in the scene. The skeleton must keep the target it
    // has instead of falling back to none.
    gm->mAttackTager.clear();
    step();
    EXPECT_EQ(corpseOf(m)->nearbyPlayer.get(), tower);
}

// A skeleton walks from 14 units to a post and settles into its attack.
struct StopCase {
    const char* name;
    int kind;
    float range;
};

class CorpseStops : public CorpseTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CorpseStops, WalksUpToItsAttackRangeThenStandsAsAnObstacle) {
    const StopCase& c = GetParam();
    arena();
    // A million hit points keep the post standing through the ten seconds below, so the final
    // state is an attack and not a new search.
    GameObject* target = post("ArrowTower", Vec3(0, 0, -6), 1e6f);
    GameObject* m = skeleton(1, c.kind, Vec3(0, 0, 8));
    Corpse* k = corpseOf(m);
    step();
    EXPECT_EQ(k->attackRange, c.range);
    run(0.2);
    EXPECT_EQ(k->currentState, Corpse::FSMState::Chase);
    EXPECT_TRUE(k->animator->getBool("Run"));
    // Just one of agent and stopNav is on in either state: the agent while chasing, stopNav while
    // attacking, when the standing skeleton carves the mesh and becomes an obstacle. A change to
    // one switch has to keep the other in step.
    EXPECT_TRUE(k->agent->enabled());
    EXPECT_FALSE(k->stopNav->enabled());
    run(10.0);
    ASSERT_EQ(k->currentState, Corpse::FSMState::Attack);
    const float d = glm::distance(m->transform().position(), target->transform().position());
    // Together the two bounds put a melee skeleton between 0.5 and 2 units from the post and a
    // ranged one between 5.5 and 7.
    EXPECT_LT(d, c.range);
    EXPECT_GT(d, c.range - 1.5f) << "it stops near its range, not on top of the target";
    EXPECT_TRUE(k->animator->getBool("Attack"));
    EXPECT_FALSE(k->animator->getBool("Run"));
    EXPECT_FALSE(k->agent->enabled());
    EXPECT_TRUE(k->stopNav->enabled());
    EXPECT_TRUE(k->stopNav->carving());

    // The target steps away: back to the chase.
    target->transform().setPosition(Vec3(0, 0, -6 - c.range - 4));
    // The post went back by range + 4 along the line of approach. A melee skeleton that stood
    // between 0.5 and 2 units away now has 6.5 to 8 units to go, well past its range.
    run(0.1);
    EXPECT_EQ(k->currentState, Corpse::FSMState::Chase);
    EXPECT_FALSE(k->animator->getBool("Attack"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CorpseStops,
                         ::testing::Values(StopCase{"Melee", kMelee, 2.0f}, StopCase{"LongRange", kLongRange, 7.0f}),
                         [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

TEST_F(CorpseTest, MeleeBlowsLandThroughTheAttackClip) {
    PlayeData::SetLevel(1);
    arena();
    GameObject* target = post("ArrowTower", Vec3(0, 0, 0), 1000);
    // 1.5 units is already inside the melee range of 2, so no walk is needed before the first
    // swing.
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 1.5f));
    run(0.5);
    ASSERT_EQ(corpseOf(m)->currentState, Corpse::FSMState::Attack);
    // Taken once the attack is running, so a blow from the first half second would not count.
    // Three level 1 blows then make 3 x 12 = 36.
    const float before = hp(target)->Hp;
    run(3.05);  // three swings of one second each
    EXPECT_FLOAT_EQ(before - hp(target)->Hp, 3 * tier1Blow(kMelee, 1));
}

TEST_F(CorpseTest, LongRangeShootsArcingArrowsThatHurtTheHero) {
    PlayeData::SetLevel(2);
    arena();
    GameObject* hero = post("Player", Vec3(0, 0, 0), 1000, 1);
    // The capsule gives the arrows something to hit, and the kinematic body keeps physics from
    // moving the hero.
    hero->addComponent<eng::Rigidbody>()->setKinematic(true);
    hero->addComponent<eng::CapsuleCollider>(0.35f, 1.8f, eng::CapsuleCollider::Axis::Y, Vec3(0, 0.9f, 0));
    GameObject* m = skeleton(1, kLongRange, Vec3(0, 0, 5));
    Corpse* k = corpseOf(m);
    bool sawArrow = false;
    // Four seconds at 60 frames. The search runs after each frame, since an arrow can start and be
    // gone again between two distant looks.
    for (int f = 0; f < 60 * 4; ++f) {
        step();
        for (auto* t : scene().findObjectsOfType<Trajectory>()) {
            sawArrow = true;
            EXPECT_EQ(t->type, 1);
            EXPECT_EQ(t->target.get(), hero);
            // target is the one shot at, targetObj the skeleton that shot.
            EXPECT_EQ(t->targetObj.get(), m);
            EXPECT_FLOAT_EQ(t->AttackNum, k->AttackNum);
        }
    }
    EXPECT_TRUE(sawArrow);
    EXPECT_EQ(k->currentState, Corpse::FSMState::Attack);
    const float lost = 1000 - hp(hero)->Hp;
    EXPECT_GT(lost, 0.0f);
    // A ranged blow at level 2 is 22, so the loss must be 22, 44, 66 and so on. The number of hits
    // is left open; a part of a hit is ruled out.
    EXPECT_FLOAT_EQ(std::fmod(lost, tier1Blow(kLongRange, 2)), 0.0f) << "whole arrows of the template's attack + 10 x level";
}

// The skeletons' arrows come from the pool: once it holds enough copies it stops growing, and a
// copy taken again flies a fresh arc (a trigger again, not landed, aimed anew) and hurts the same.
TEST_F(CorpseTest, LongRangeArrowsAreReusedFromThePoolWithAFreshFlight) {
    PlayeData::SetLevel(2);
    arena();
    GameObject* hero = post("Player", Vec3(0, 0, 0), 100000, 1);
    hero->addComponent<eng::Rigidbody>()->setKinematic(true);
    auto* body = hero->addComponent<eng::CapsuleCollider>(0.35f, 1.8f, eng::CapsuleCollider::Axis::Y, Vec3(0, 0.9f, 0));
    GameObject* m = skeleton(1, kLongRange, Vec3(0, 0, 5));
    auto poolSize = [] {
        // Find gives null while there is no pool under the key, and that counts as size 0.
        SubPool* p = PoolControl::Instance().Find(Trajectory::kArrowPoolKey);
        return p ? p->pool().size() : size_t(0);
    };
    // First the arrows miss (the hero's body is off): they land, turn solid and go back.
    body->setEnabled(false);
    run(6.0);
    const size_t warm = poolSize();
    // Without this check the later comparison could pass as 0 == 0 with no arrow ever fired.
    ASSERT_GT(warm, 0u);
    EXPECT_FLOAT_EQ(hp(hero)->Hp, 100000.0f);
    body->setEnabled(true);
    int flights = 0;
    for (int f = 0; f < 60 * 6; ++f) {
        step();
        for (auto* t : scene().findObjectsOfType<Trajectory>()) {
            auto* sphere = t->getComponent<eng::SphereCollider>();
            // Not landed and with TimeAd still at 0, the arrow is in flight. A sphere left solid
            // by its previous landing would show up here.
            if (!t->IsGround && t->TimeAd == 0.0f) {
                EXPECT_TRUE(sphere && sphere->isTrigger()) << "a reused arrow in flight is a trigger again";
            }
            // Counts a flight once, on its first moving frame: one frame covers speed / 60, so a
            // distance above zero and up to that value occurs once per flight. The 1e-4 absorbs
            // rounding.
            if (t->_isFiring && t->_curDistance > 0.0f && t->_curDistance <= t->speed / 60.0f + 1e-4f) ++flights;
            EXPECT_EQ(t->target.get(), hero);
            EXPECT_EQ(t->targetObj.get(), m);
        }
    }
    EXPECT_EQ(poolSize(), warm) << "no new copies once warm";
    const float lost = 100000 - hp(hero)->Hp;
    EXPECT_GT(flights, 2);
    // Each flight costs 22. One launched before the six seconds would add damage without being
    // counted, and one still in the air at their end would be counted without damage, so the
    // lengths of both runs are part of this check.
    EXPECT_FLOAT_EQ(lost, tier1Blow(kLongRange, 2) * static_cast<float>(flights)) << "every fresh flight struck once";
}

TEST_F(CorpseTest, KnockBackHoldsTheStateMachineButNotTheTargetChoice) {
    arena();
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 0));
    step();
    // The skeleton has no target yet, so the knock-back catches it in Seek and any change of state
    // would be visible.
    hp(m)->IsRepel = true;
    hp(m)->Repeltime = 10.0f;  // held for the test
    GameObject* tower = post("ArrowTower", Vec3(0, 0, 8));
    run(0.5);
    EXPECT_EQ(corpseOf(m)->nearbyPlayer.get(), tower);
    // The new target is taken but the state stays. CorpseStops shows that a free skeleton is
    // already chasing after 0.2 seconds, so half a second would be ample.
    EXPECT_EQ(corpseOf(m)->currentState, Corpse::FSMState::Seek);
    hp(m)->IsRepel = false;
    step(3);
    EXPECT_EQ(corpseOf(m)->currentState, Corpse::FSMState::Chase);
}

TEST_F(CorpseTest, AKnockBackIsTakenOverByTheAgentNotUndone) {
    arena();
    post("ArrowTower", Vec3(0, 0, -10), 1e6f);
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 8));
    run(1.0);
    ASSERT_EQ(corpseOf(m)->currentState, Corpse::FSMState::Chase);
    const Vec3 before = m->transform().position();
    // The direction is fixed before the hit. The dot product below then measures just the movement
    // along it, and sideways drift does not count.
    const Vec3 back = -m->transform().forward();
    hp(m)->RefreshHp(1.0f, 1);  // the hero's weapon
    run(0.1);
    const Vec3 pushed = m->transform().position();
    EXPECT_GT(glm::dot(pushed - before, back), 0.5f) << "slid back while the knock-back lasted";
    step();
    // The push was more than 0.5 units, so an agent that jumped back to its own old position would
    // move more than 0.2 in this single frame.
    EXPECT_LT(glm::length(m->transform().position() - pushed), 0.2f) << "the agent walks on from where it was pushed";
    run(2.0);
    EXPECT_LT(m->transform().position().z, pushed.z - 2.0f) << "and resumes the chase";
}

TEST_F(CorpseTest, ADeadSkeletonStopsLeavesTheListAndIsRemoved) {
    arena();
    post("ArrowTower", Vec3(0, 0, -8));
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 8));
    run(0.5);
    // The handle turns false when the object is destroyed, which the raw pointer m cannot tell.
    eng::Handle<GameObject> handle(m);
    hp(m)->RefreshHp(1e6f, 0);
    step();
    EXPECT_EQ(corpseOf(m)->currentState, Corpse::FSMState::Dead);
    EXPECT_TRUE(gm->mEnemyList.empty());
    // The state changes in the step before; this one lets the dead state act before the agent, the
    // animator and the resting position are read.
    step();
    const Vec3 at = m->transform().position();
    EXPECT_FALSE(corpseOf(m)->agent->enabled());
    EXPECT_TRUE(corpseOf(m)->animator->getBool("Death"));
    run(0.2);
    EXPECT_LT(flatDistance(m->transform().position(), at), 1e-4f) << "a dead skeleton stands still";
    run(0.5);
    EXPECT_FALSE(handle) << "removed half a second after its death";
}

TEST_F(CorpseTest, ABlockingWallSegmentIsAttackedThenTheWayIsOpen) {
    PlayeData::SetLevel(1);
    arena();
    post("Player", Vec3(0, 0, -12), 300, 1);
    // A wall across the way, as wide as the arena's middle.
    GameObject* wall = post("wallOne", Vec3(0, 0, 0), 2 * tier1Blow(kMelee, 1), 5);
    wall->addComponent<eng::BoxCollider>(Vec3(30.0f, 2.0f, 0.5f), Vec3(0, 1, 0))->setNavRole(eng::NavRole::Blocking);
    // The wall's collider was added after arena(), so the navigation is built again here; a mesh
    // built earlier would know nothing of it.
    ASSERT_TRUE(content::arena::buildNavigation(scene()));
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 6));
    Corpse* k = corpseOf(m);
    run(3.0);
    EXPECT_EQ(k->nearbyPlayer.get(), wall);
    EXPECT_EQ(k->currentState, Corpse::FSMState::Attack);
    eng::Handle<GameObject> w(wall);
    run(3.0);  // two blows' worth of points
    EXPECT_FALSE(w) << "the segment falls";
    step(2);
    ASSERT_TRUE(k->nearbyPlayer);
    EXPECT_EQ(k->nearbyPlayer->tag(), "Player");
}

TEST_F(CorpseTest, HeldBehindAWallWithTheHeroNearItBreaksThroughTheWall) {
    PlayeData::SetLevel(1);
    arena();
    // The hero is within five units, so he is the target, but a wall across the whole arena
    // stands between them.
    GameObject* hero = post("Player", Vec3(0, 0, -2.5f), 1e6f, 1);
    GameObject* wall = post("wallOne", Vec3(0, 0, 0), 3 * tier1Blow(kMelee, 1), 5);
    wall->addComponent<eng::BoxCollider>(Vec3(60.0f, 2.0f, 0.5f), Vec3(0, 1, 0));
    // A carving obstacle is used here in place of a rebuilt mesh. It goes away together with the
    // wall, so the way opens without another build.
    wall->addComponent<eng::NavMeshObstacle>(eng::NavMeshObstacle::Shape::Box, Vec3(60.0f, 2.0f, 0.5f), Vec3(0, 1, 0))->setCarving(true);
    // The hero is 4.5 units away and the wall 2. He is chosen first because he is within five, and
    // only being held up changes that.
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 2.0f));
    Corpse* k = corpseOf(m);
    run(0.5);
    EXPECT_EQ(k->nearbyPlayer.get(), hero);
    run(2.0);
    EXPECT_EQ(k->nearbyPlayer.get(), wall) << "held up at the wall, it turns on it";
    EXPECT_EQ(k->currentState, Corpse::FSMState::Attack);
    eng::Handle<GameObject> w(wall);
    run(4.0);
    EXPECT_FALSE(w) << "three blows bring it down";
    run(2.0);
    EXPECT_EQ(k->nearbyPlayer.get(), hero);
    EXPECT_EQ(k->currentState, Corpse::FSMState::Attack) << "through the gap to the hero";
    EXPECT_LT(hero->getComponent<Health>()->Hp, 1e6f);
}

struct TowerApproach {
    const char* name;
    const char* tower;
    float angle;  // degrees round the tower the skeleton comes from
};

class CorpseAtTowers : public CorpseTest, public ::testing::WithParamInterface<TowerApproach> {};

// Standing towers cut their footprint out of the mesh; a skeleton walks round them and still
// gets within striking distance of the middle from any side.
TEST_P(CorpseAtTowers, MeleeSkeletonsReachAndStrikeACarvedTower) {
    arena();
    GameObject* root = scene().instantiate(eng::Resources::load(GetParam().tower), Vec3(0), eng::Quat(1, 0, 0, 0));
    ASSERT_NE(root, nullptr);
    // The object that carries the Health is what monsters strike, so that one and not the root
    // goes into the list. It is added by hand because the tower is not made by post().
    GameObject* tower = &root->getComponentInChildren<Health>()->gameObject();
    gm->mAttackTager.push_back(tower);
    const float a = GetParam().angle * eng::kDeg2Rad;
    // Nine units out: angle 0 is on +z, 90 on +x, and 225 gives about (-6.4, 0, -6.4).
    GameObject* m = skeleton(1, kMelee, Vec3(9 * std::sin(a), 0, 9 * std::cos(a)));
    step();
    const float full = hp(tower)->Hp;
    run(8.0);
    EXPECT_EQ(corpseOf(m)->currentState, Corpse::FSMState::Attack);
    EXPECT_LT(hp(tower)->Hp, full);
    EXPECT_GT(flatDistance(m->transform().position(), Vec3(0)), 1.1f) << "it stands outside the tower";
}

INSTANTIATE_TEST_SUITE_P(Sides, CorpseAtTowers,
                         ::testing::Values(TowerApproach{"ArcherFace", "Sylvark/Architecture/Bartizan1", 0.0f},
                                           TowerApproach{"ArcherCorner", "Sylvark/Architecture/Bartizan1", 45.0f},
                                           TowerApproach{"CannonFace", "Sylvark/Architecture/Bartizan3", 90.0f},
                                           TowerApproach{"CannonDiagonal", "Sylvark/Architecture/Bartizan3", 225.0f}),
                         [](const ::testing::TestParamInfo<TowerApproach>& i) { return std::string(i.param.name); });

TEST_F(CorpseTest, SkeletonsWalkRoundATowerInTheirWay) {
    arena();
    GameObject* root = scene().instantiate(eng::Resources::load("Sylvark/Architecture/Bartizan3"), Vec3(0), eng::Quat(1, 0, 0, 0));
    ASSERT_NE(root, nullptr);
    step();
    // The test does not add the tower to mAttackTager, as CorpseAtTowers does. The straight line
    // from z = 8 to this post runs through the tower's middle.
    post("ArrowTower", Vec3(0, 0, -8), 1e6f);  // a target straight behind the tower
    GameObject* m = skeleton(1, kMelee, Vec3(0, 0, 8));
    float closest = 1e9f;
    for (int f = 0; f < 60 * 10; ++f) {
        step();
        // The smallest distance over the whole walk is kept, since the end position alone would
        // not reveal a path cut through the tower.
        closest = std::min(closest, flatDistance(m->transform().position(), Vec3(0)));
    }
    EXPECT_EQ(corpseOf(m)->currentState, Corpse::FSMState::Attack);
    EXPECT_GT(closest, 1.3f) << "never inside the cannon tower's drum";
}

} // namespace
