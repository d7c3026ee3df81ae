// The hero's swing against real skeletons in the arena: what his target fan finds, his axe
// reaches, and a swing cut short leaves no hit volume behind.
#include "CombatFixture.h"

#include "game/monsters/Corpse.h"

#include <cmath>

using namespace combattest;
using content::monsters::kMelee;

namespace {

class HeroSwingTest : public CombatTest {
protected:
    // The arena with its hero standing in the middle, facing +z, too tough to fall.
    PlayerController* standingHero() {
        PlayeData::SetLevel(1);
        arena(true);
        EXPECT_NE(a.hero, nullptr);
        if (!a.hero) return nullptr;
        step();
        auto* h = a.hero->getComponent<Health>();
        h->Hp = h->MaxHp = h->total_power = 1e6f;
        return a.hero->getComponent<PlayerController>();
    }
    // A melee skeleton `distance` from the hero, `angle` degrees to his right (negative: left).
    GameObject* skeletonAt(float angle, float distance) {
        const float r = angle * eng::kDeg2Rad;
        return skeleton(1, kMelee, Vec3(distance * std::sin(r), 0, distance * std::cos(r)));
    }
};

struct Flank {
    const char* name;
    float angle;
    float distance;
};

class HeroSwingReach : public HeroSwingTest, public ::testing::WithParamInterface<Flank> {};

// Whatever the fan finds at striking distance, the swing hits: the fan reaches 65 degrees to
// either side, so the axe must sweep the same space, the left flank as well as the right.
TEST_P(HeroSwingReach, TheSwingLandsOnWhatTheFanFinds) {
    PlayerController* hero = standingHero();
    ASSERT_NE(hero, nullptr);
    GameObject* m = skeletonAt(GetParam().angle, GetParam().distance);
    auto* hp = m->getComponent<Health>();
    step();
    const float full = hp->Hp;
    bool attacking = false;
    for (int f = 0; f < 60 * 2; ++f) {
        step();
        attacking = attacking || hero->animator->getBool("Attack2");
    }
    EXPECT_TRUE(attacking) << "the fan finds the skeleton";
    EXPECT_LE(hp->Hp, full - 2 * hero->AttackNumber) << "two seconds of swings at 0.5 s land at least twice";
}

INSTANTIATE_TEST_SUITE_P(Sides, HeroSwingReach,
                         ::testing::Values(Flank{"Ahead", 0.0f, 1.3f}, Flank{"LeftThirty", -30.0f, 1.3f},
                                           Flank{"RightThirty", 30.0f, 1.3f}, Flank{"LeftSixty", -60.0f, 1.3f},
                                           Flank{"RightSixty", 60.0f, 1.3f}, Flank{"AheadFar", 0.0f, 1.9f},
                                           Flank{"LeftFortyFar", -40.0f, 1.9f}, Flank{"RightFortyFar", 40.0f, 1.9f}),
                         [](const ::testing::TestParamInfo<Flank>& i) { return std::string(i.param.name); });

// The sweep stays in front: the swing that strikes a skeleton ahead of the hero does not reach
// the one at his back (he turns to that one only once it is the nearest).
TEST_F(HeroSwingTest, SwingsAheadLeaveASkeletonBehindUntouched) {
    PlayerController* hero = standingHero();
    ASSERT_NE(hero, nullptr);
    GameObject* ahead = skeletonAt(0.0f, 1.2f);
    GameObject* behind = skeletonAt(180.0f, 1.4f);
    step();
    const float full = behind->getComponent<Health>()->Hp;
    for (int f = 0; f < 60 * 2 && ahead->getComponent<Health>()->Hp >= full; ++f) step();
    EXPECT_LT(ahead->getComponent<Health>()->Hp, full);
    EXPECT_FLOAT_EQ(behind->getComponent<Health>()->Hp, full);
}

// A swing whose target is gone before the clip's "end" event is dropped with its hit volume:
// the volume must not stay on, striking whatever walks into the hero afterwards, at his side
// or at his back, before he has turned and swung at it.
class HeroSwingCutShort : public HeroSwingTest, public ::testing::WithParamInterface<Flank> {};

TEST_P(HeroSwingCutShort, ASwingCutShortSwitchesTheHitVolumeOff) {
    PlayerController* hero = standingHero();
    ASSERT_NE(hero, nullptr);
    GameObject* m = skeletonAt(0.0f, 1.3f);
    eng::BoxCollider* volume = hero->WeaponController.get();
    ASSERT_NE(volume, nullptr);
    int f = 0;
    for (; f < 60 * 2 && !volume->enabled(); ++f) step();
    ASSERT_TRUE(volume->enabled()) << "the swing began";
    std::erase_if(gm->mEnemyList, [m](const eng::Handle<GameObject>& h) { return h.get() == m; });
    scene().destroy(m);
    step(2);
    EXPECT_FALSE(hero->animator->getBool("Attack2"));
    EXPECT_FALSE(volume->enabled()) << "nothing left to swing at";
    GameObject* late = skeletonAt(GetParam().angle, GetParam().distance);
    auto* hp = late->getComponent<Health>();
    step();
    const float full = hp->Hp;
    // He turns to it once it is in reach and swings again; before that swing nothing strikes it.
    bool swung = false;
    for (f = 0; f < 60 * 3 && !swung; ++f) {
        step();
        swung = hero->animator->getBool("Attack2");
        if (!swung) {
            ASSERT_FLOAT_EQ(hp->Hp, full) << "struck with no swing, frame " << f;
        }
    }
    EXPECT_LT(flatDistance(late->transform().position(), a.hero->transform().position()), PlayerController::kFaceReach)
        << "it came up to him";
}

INSTANTIATE_TEST_SUITE_P(Approaches, HeroSwingCutShort,
                         ::testing::Values(Flank{"FromTheRight", 90.0f, 5.0f}, Flank{"FromTheLeft", -90.0f, 5.0f},
                                           Flank{"FromBehind", 180.0f, 5.0f}),
                         [](const ::testing::TestParamInfo<Flank>& i) { return std::string(i.param.name); });

} // namespace
