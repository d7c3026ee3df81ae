// The back-stab skeleton: never a blow from the front, circling in the sneaking gait until it
// is behind the hero, breaking off when he turns; its numbers by level.
#include "MonsterKinds.h"

#include <algorithm>
#include <cmath>

namespace monstertest {
namespace {

class BackStab : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        ground(80.0f);
    }
    // The hero at the origin facing +z (his front point at z = 1.2).
    void standingHero(float yaw = 0.0f) {
        // At level 1's 65 points a blow he would outlast some 1,500 blows, so no watch ends with
        // his death.
        pc = heroAt(Vec3(0), yaw, 100000.0f);
    }
    // Compares the distances to two points on the hero, so the answer follows him as he turns. A
    // tie counts as not behind.
    bool behind(const BackBlowMonster& m) const {
        const Vec3 at = m.transform().position();
        return eng::distance(at, pc->Back->position()) < eng::distance(at, pc->Positive->position());
    }
    struct Watch {
        int blows = 0;
        int blowsFromTheFront = 0;
        bool sneaked = false;
        int sneakingBehind = 0;  // most frames in a row sneaking while behind
    };
    // Steps `seconds`, noting every blow and whether it came from behind.
    Watch watch(const BackBlowMonster& m, double seconds) {
        // One step can add at most one blow, because only a drop in hit points between two
        // readings is seen. The side is judged from where the monster stands after that step.
        Watch w;
        int run = 0;
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            const float before = heroHp->Hp;
            step();
            if (heroHp->Hp < before) {
                ++w.blows;
                if (!behind(m)) ++w.blowsFromTheFront;
            }
            const bool sneaking = m.animator->getBool("Setalth");
            w.sneaked = w.sneaked || sneaking;
            // The run grows only while both conditions hold and falls to 0 at the first frame that
            // breaks either. Sneaking behind for 2 frames, one frame off, then 1 more gives runs
            // 1, 2, 0, 1 and a reported maximum of 2.
            run = sneaking && behind(m) ? run + 1 : 0;
            w.sneakingBehind = std::max(w.sneakingBehind, run);
        }
        return w;
    }
    PlayerController* pc = nullptr;
};

TEST_F(BackStab, FromTheFrontItCirclesInTheSneakingGaitAndStrikesOnlyFromBehind) {
    standingHero();
    // The hero faces +z, so z = 14 is well in front of him and the monster has to get round him
    // before it may strike.
    BackBlowMonster* m = backStab(scene(), Vec3(1.0f, 0, 14.0f));
    const Watch w = watch(*m, 30.0);
    EXPECT_TRUE(w.sneaked) << "it circles in front of the hero";
    EXPECT_LE(w.sneakingBehind, 2) << "the sneaking gait is for the front (it drops it a step after passing behind)";
    EXPECT_GT(w.blows, 0) << "it got behind him and struck";
    EXPECT_EQ(w.blowsFromTheFront, 0);
    EXPECT_TRUE(behind(*m));
}

TEST_F(BackStab, FromBehindItStrikesWithoutCircling) {
    standingHero();
    // Negative z is at his back, so the way in needs no circling and 8 s are enough.
    BackBlowMonster* m = backStab(scene(), Vec3(0.5f, 0, -14.0f));
    const Watch w = watch(*m, 8.0);
    EXPECT_FALSE(w.sneaked);
    EXPECT_GT(w.blows, 0);
    EXPECT_EQ(w.blowsFromTheFront, 0);
    EXPECT_EQ(m->currentState, BackBlowMonster::FSMState::Attack);
}

TEST_F(BackStab, TurningToFaceItMakesItBreakOff) {
    standingHero();
    BackBlowMonster* m = backStab(scene(), Vec3(0.5f, 0, -14.0f));
    for (int i = 0; i < 60 * 10 && m->currentState != BackBlowMonster::FSMState::Attack; ++i) step();
    // The loop above also ends after 600 steps, or 10 s, so this tells reaching the attack from
    // running out of time.
    ASSERT_EQ(m->currentState, BackBlowMonster::FSMState::Attack);
    // Yaw 180 looks along -z, the side the monster came from, so its place behind him becomes the
    // front.
    hero->transform().setEulerAngles(Vec3(0, 180.0f, 0));  // he turns round to face it
    step(2);  // the facing test runs in the frame, the state machine in the next step
    EXPECT_NE(m->currentState, BackBlowMonster::FSMState::Attack);
    EXPECT_FALSE(m->animator->getBool("Attack"));
    // A blow from behind would not fail this; only one struck face to face does.
    const Watch w = watch(*m, 1.5);
    EXPECT_EQ(w.blowsFromTheFront, 0);
    EXPECT_GT(m->Pursuitdistance, 2.0f) << "it runs off instead of fighting face to face";
}

TEST_F(BackStab, SeenFromTheFrontWhileClosingInItGivesUpAfterTheGrace) {
    standingHero();
    BackBlowMonster* m = backStab(scene(), Vec3(1.0f, 0, 14.0f));
    // It circles round until it is behind him and closes in.
    for (int i = 0; i < 60 * 30 && m->currentState != BackBlowMonster::FSMState::BackChase; ++i) step();
    // Without this a monster that never closed in would skip the timing loop below and leave t at
    // 0.
    ASSERT_EQ(m->currentState, BackBlowMonster::FSMState::BackChase);
    const Vec3 to = m->transform().position() - hero->transform().position();
    // Taking x first and z second gives a yaw that is 0 along +z and 90 along +x. An offset of (0,
    // 0, -3) gives 180, which turns him to look straight back.
    const float facing = std::atan2(to.x, to.z) * eng::kRad2Deg;
    hero->transform().setEulerAngles(Vec3(0, facing, 0));  // he turns to face it
    double t = 0.0;
    // The clock starts at the turn and the 3 s cap keeps a monster that never gives up from
    // hanging the test.
    while (m->currentState == BackBlowMonster::FSMState::BackChase && t < 3.0) {
        step();
        t += 1.0 / 60.0;
    }
    ASSERT_EQ(m->currentState, BackBlowMonster::FSMState::GetAway);
    // The tolerance is two and a half frames, so anything from about 0.76 to 0.84 s passes.
    EXPECT_NEAR(t, 0.8, 2.5 / 60.0) << "0.8 s of grace";
    const float yaw = m->transform().eulerAngles().y;
    // The remainder wraps the difference into -180 to 180. A yaw of 359 against a facing of 1
    // gives 358, which becomes -2 and passes, where a plain subtraction would fail.
    EXPECT_NEAR(std::remainder(yaw - facing, 360.0f), 0.0f, 10.0f) << "it turns the way the hero faces (its agent still steers it a little)";
    EXPECT_TRUE(m->animator->getBool("Run"));
    EXPECT_FALSE(m->animator->getBool("Setalth"));
}

TEST_F(BackStab, TheFacingTestWaitsForTheFirstSecond) {
    standingHero();
    BackBlowMonster* m = backStab(scene(), Vec3(0, 0, 12.0f));  // in front
    // The two runs bracket the first second: 0.9 s is still before it, and 0.2 s more makes 1.1 s.
    run(0.9);
    EXPECT_FALSE(m->IsPositive);
    EXPECT_TRUE(m->IsInitial);
    run(0.2);
    EXPECT_TRUE(m->IsPositive);
    EXPECT_FALSE(m->IsInitial);
}

struct LevelCase {
    const char* name;
    int level;
    float backStabHp, backStabBlow, bomberHp;
};

class KindNumbers : public MonsterTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(KindNumbers, FollowTheSavedLevel) {
    const LevelCase& c = GetParam();
    // Saved before either monster exists, so neither can pick up numbers from an earlier level.
    PlayeData::SetLevel(c.level);
    ground();
    heroAt(Vec3(0, 0, 30));
    BackBlowMonster* m = backStab(scene(), Vec3(0));
    Bomber b = bomber(scene(), Vec3(5, 0, 0));
    step();
    EXPECT_FLOAT_EQ(m->HpNumber, c.backStabHp);
    EXPECT_FLOAT_EQ(m->AttackNum, c.backStabBlow);
    const Health* h = m->getComponent<Health>();
    EXPECT_FLOAT_EQ(h->Hp, c.backStabHp);
    EXPECT_FLOAT_EQ(h->MaxHp, c.backStabHp);
    EXPECT_FLOAT_EQ(h->total_power, c.backStabHp);
    EXPECT_FLOAT_EQ(b.monster->HpNumber, c.bomberHp);
    EXPECT_FLOAT_EQ(b.monster->getComponent<Health>()->MaxHp, c.bomberHp);
    // The blow lands with the level's damage.
    setHeroHp(1000.0f);
    // Called directly with the hero 30 units away, so this checks the damage and not the reach. At
    // level 2, 1000 less 90 leaves 910.
    m->OnAttack();
    EXPECT_FLOAT_EQ(heroHp->Hp, 1000.0f - c.backStabBlow);
}

// Each column gains 25 per level. For the back-stab's hit points that is 50 + 25 x level: 75, 100
// and, at level 10, 300.
INSTANTIATE_TEST_SUITE_P(Levels, KindNumbers,
                         ::testing::Values(LevelCase{"Level1", 1, 75.0f, 65.0f, 100.0f}, LevelCase{"Level2", 2, 100.0f, 90.0f, 125.0f},
                                           LevelCase{"Level10", 10, 300.0f, 290.0f, 325.0f}),
                         [](const ::testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace monstertest
