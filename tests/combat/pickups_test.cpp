/*
 * Drives coins, life pickups and coin flights frame by frame, with a hero standing in the arena.
 * Pickups are either instantiated straight from their prefabs or dropped by a killed skeleton. The
 * tests then step the scene and compare positions, the IsMove flag, hit points and gold. Gold is
 * kept twice, saved in PlayeData and running in managers.user, so the tests set both before a
 * payment and expect both to rise together. Coin flights are checked apart from pickups, on the
 * shared CoinAnimation instance, whose speed carries over from one play to the next.
 */
#include "CombatFixture.h"

#include "content/prefabs/player/PlayerPrefabs.h"

#include "game/core/Alive.h"

#include "game/player/CoinAnimation.h"
#include "game/player/CoinImg.h"
#include "game/player/CoinProp.h"
#include "game/player/HpProp.h"
#include "game/presentation/AudioManager.h"

#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <set>

using namespace combattest;

namespace {

class PickupsTest : public CombatTest {
protected:
    // The base set-up comes first because the scene and managers used below belong to it. The
    // closing step gives the arena one frame before a test drops anything near the hero.
    void SetUp() override {
        CombatTest::SetUp();
        eng::AudioSystem::ensure(scene());
        arena(true);
        hero = a.hero;
        ASSERT_NE(hero, nullptr);
        step();
    }
    // Places the prefab directly in the scene, not through the pool, so a collected pickup is
    // destroyed and its handle turns false. The rotation is the identity quaternion, which the
    // spin check later relies on.
    GameObject* drop(const char* path, const Vec3& at) {
        return scene().instantiate(eng::Resources::load(path), at, eng::Quat(1, 0, 0, 0));
    }
    GameObject* hero = nullptr;
};

// The two coins bracket the hero's pull: 2.8 units away is inside it, 3.2 is outside. One coin is
// worth 5, so both gold counts go from 40 to 45.
TEST_F(PickupsTest, ACoinNearTheHeroFliesToHimAndPaysOnce) {
    PlayeData::SetGold(40);
    managers.user->GoldNum = 40;
    GameObject* far = drop("Sylvark/Prop/coin", Vec3(3.2f, 0.4f, 0));
    GameObject* near = drop("Sylvark/Prop/coin", Vec3(2.8f, 0.4f, 0));
    // Handles tell when an object is gone; the raw pointer to the near coin must not be followed
    // once it has been collected.
    eng::Handle<GameObject> nearH(near), farH(far);
    step();
    EXPECT_TRUE(near->getComponent<CoinProp>()->IsMove);
    EXPECT_FALSE(far->getComponent<CoinProp>()->IsMove);
    run(0.25);
    EXPECT_EQ(static_cast<int>(managers.user->GoldNum), 45);
    EXPECT_EQ(PlayeData::GetGold(), 45);
    EXPECT_TRUE(nearH) << "it lingers half a second";
    // Together with the 0.25 s above this makes 0.65 s, past the half second of lingering, and a
    // second payment during that time would show in the gold.
    run(0.4);
    EXPECT_FALSE(nearH);
    EXPECT_TRUE(farH);
    EXPECT_EQ(PlayeData::GetGold(), 45) << "one coin, one payment";
    EXPECT_EQ(static_cast<int>(managers.user->GoldNum), 45);
}

TEST_F(PickupsTest, AfterAWinEveryPickupFliesToTheHeroHoweverFar) {
    GameObject* coin = drop("Sylvark/Prop/coin", Vec3(15, 0.4f, 15));
    GameObject* life = drop("Sylvark/Prop/Life", Vec3(-15, 0.4f, 12));
    eng::Handle<GameObject> c(coin), l(life);
    run(1.0);
    EXPECT_FALSE(coin->getComponent<CoinProp>()->IsMove);
    for (GameObject* pickup : {coin, life}) {
        const eng::GameObject* model = pickup->getComponent<PropPickup>()->Model.get();
        ASSERT_NE(model, nullptr) << pickup->name();
        EXPECT_NE(model->transform().eulerAngles().y, 0.0f) << pickup->name() << ": lying pickups spin";
        EXPECT_EQ(pickup->transform().rotation(), eng::Quat(1, 0, 0, 0)) << pickup->name() << ": the model turns, not its trigger";
    }
    // One frame of winning is enough: IsMove latches, so clearing the flag afterwards must not
    // stop the flight.
    gm->IsWin = true;
    step();
    EXPECT_TRUE(coin->getComponent<CoinProp>()->IsMove);
    gm->IsWin = false;  // once attracted, always attracted
    run(0.3);
    // The coin started about 21.2 units away (15 along both x and z), so being under 15 means it
    // has already covered more than 6. It also has to rise from 0.4 to about 1, since the
    // tolerance ends at 0.7.
    EXPECT_LT(flatDistance(coin->transform().position(), hero->transform().position()), 15.0f);
    EXPECT_NEAR(coin->transform().position().y, 1.0f, 0.3f);
    run(2.0);
    EXPECT_FALSE(c);
    EXPECT_FALSE(l);
}

// Drops come from the pool: the coins of a later death are the ones collected before, lying
// where that monster fell, still, and paying again once he reaches them.
TEST_F(PickupsTest, CoinsCollectedOnceComeBackFromThePoolForTheNextDeath) {
    PlayeData::SetGold(0);
    managers.user->GoldNum = 0;
    // The first step lets the new skeleton start before its hit points are taken; the second lets
    // its death run and drop the coins. The returned body is only good for a short while, so read
    // it before running on.
    auto kill = [&](const Vec3& at) {
        GameObject* m = skeleton(1, 0, at);
        step();
        Health* h = m->getComponent<Health>();
        h->Hp = 0.0f;
        step();
        return m;
    };
    // Lists the coins now in play. Coins waiting in the pool are inactive and must not appear
    // here, which is how an empty list proves they were given back.
    auto lying = [&] {
        std::vector<GameObject*> out;
        for (auto* c : scene().findObjectsOfType<CoinProp>()) out.push_back(&c->gameObject());
        return out;
    };
    // About 2.1 units from the hero, inside his pull, so these coins fly to him unaided.
    kill(Vec3(1.5f, 0, -1.5f));
    const std::vector<GameObject*> first = lying();
    ASSERT_EQ(first.size(), 2u);
    run(2.0);
    EXPECT_EQ(PlayeData::GetGold(), 2 * CoinProp::kWorth);
    EXPECT_TRUE(lying().empty()) << "collected and given back";

    GameObject* far = kill(Vec3(20, 0, 20));
    std::vector<GameObject*> second = lying();
    ASSERT_EQ(second.size(), 2u);
    // A reused coin must carry nothing over from its last flight: a leftover IsMove would send it
    // off to a hero some 28 units away.
    for (GameObject* c : second) {
        EXPECT_NE(std::find(first.begin(), first.end(), c), first.end()) << "a coin from the pool";
        EXPECT_FALSE(c->getComponent<CoinProp>()->IsMove);
        EXPECT_EQ(c->transform().parent(), far->transform().parent());
        EXPECT_NEAR(c->transform().position().x, 20.0f, 1e-3f);
        EXPECT_NEAR(c->transform().position().y, 0.4f, 1e-3f);
    }
    run(1.0);
    EXPECT_EQ(lying().size(), 2u) << "lying out of his reach";
    EXPECT_EQ(PlayeData::GetGold(), 2 * CoinProp::kWorth);
    // Puts the hero 1.5 units from where the skeleton fell, well within his pull.
    hero->transform().setPosition(Vec3(20, 0, 21.5f));
    run(2.0);
    EXPECT_EQ(PlayeData::GetGold(), 4 * CoinProp::kWorth) << "paid again";
    EXPECT_EQ(static_cast<int>(managers.user->GoldNum), 4 * CoinProp::kWorth);
}

struct HealCase {
    const char* name;
    float hp, maxHp, expected;
};

class LifeHeals : public PickupsTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(LifeHeals, ByAThirdOfTheMaximumNeverAboveIt) {
    Health* h = hero->getComponent<Health>();
    h->MaxHp = GetParam().maxHp;
    h->Hp = GetParam().hp;
    drop("Sylvark/Prop/Life", Vec3(1, 0.4f, 0));
    run(0.3);
    EXPECT_NEAR(h->Hp, GetParam().expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LifeHeals,
                         ::testing::Values(HealCase{"Low", 100, 700, 333.33f}, HealCase{"NearlyFull", 600, 700, 700},
                                           HealCase{"Full", 700, 700, 700}),
                         [](const ::testing::TestParamInfo<HealCase>& i) { return std::string(i.param.name); });

// The count sets the number of batches, not of coins: five gives 1 + 2 + 3 + 2 + 1 = 9 coins. Zero
// still sends one batch, and thirty gives twenty batches, 120 coins in all.
struct BatchCase {
    const char* name;
    int count;
    std::vector<int> batches;
};

class CoinBatches : public PickupsTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(CoinBatches, SwellAndShrinkAndEveryCoinArrivesAndGoes) {
    const BatchCase& c = GetParam();
    CoinAnimation* anim = alive(CoinAnimation::Instance);
    ASSERT_NE(anim, nullptr);
    // Taken before the play starts, so that any coin model left over at the end shows as a
    // surplus.
    const size_t objects = liveObjects();
    const float flyTime = CoinAnimation::Play(0, Vec3(0, 1, 0), Vec3(6, 1, 8), c.count, false);
    EXPECT_FLOAT_EQ(flyTime, 1.0f) << "10 units at the default speed 10";
    std::vector<int> seen;
    int last = 0;
    for (int f = 0; f < 600; ++f) {
        // Each rise of Index between two frames is recorded as one batch. Sampling before the step
        // catches coins launched by Play itself, and two batches within one frame would merge into
        // one entry.
        if (anim->Index != last) seen.push_back(anim->Index - last);
        last = anim->Index;
        step();
    }
    EXPECT_EQ(seen, c.batches);
    EXPECT_EQ(anim->CoinsInFlight(), 0);
    EXPECT_EQ(liveObjects(), objects) << "every coin model is removed on arrival";
}

INSTANTIATE_TEST_SUITE_P(Counts, CoinBatches,
                         ::testing::Values(BatchCase{"Five", 5, {1, 2, 3, 2, 1}}, BatchCase{"One", 1, {1}}, BatchCase{"Zero", 0, {1}},
                                           BatchCase{"Four", 4, {1, 2, 3, 2}},
                                           BatchCase{"Thirty", 30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}}),
                         [](const ::testing::TestParamInfo<BatchCase>& i) { return std::string(i.param.name); });

TEST_F(PickupsTest, CoinFlightsClinkOnTheFirstTenthTwentiethAndThirtiethCoinUnlessMuted) {
    CoinAnimation* anim = alive(CoinAnimation::Instance);
    ASSERT_NE(anim, nullptr);
    GameObject* am = content::buildAudioManager(scene());
    auto clinks = [&] {
        // A set of sources, because a clink lasts several frames and must count once. The pointers
        // are only compared, as their coins may be gone by the end.
        std::set<const eng::AudioSource*> playing;
        // Thirty units at speed 10 keep a coin flying for 3 seconds, and a count of twenty
        // launches enough coins to reach the thirtieth.
        CoinAnimation::Play(0, Vec3(0, 1, 0), Vec3(0, 1, 30), 20, false);
        for (int f = 0; f < 300; ++f) {
            for (CoinImg* img : scene().findObjectsOfType<CoinImg>())
                if (img->CoinAudio && img->CoinAudio->isPlaying()) playing.insert(img->CoinAudio.get());
            step();
        }
        return playing.size();
    };
    EXPECT_EQ(clinks(), 4u);
    am->getComponent<AudioManager>()->IsCloseAudio = true;
    EXPECT_EQ(clinks(), 0u);
}

// The two candidate targets lie on opposite sides of the start, at z = 20 and z = -30, so the sign
// of the coin's z tells which one it heads for.
TEST_F(PickupsTest, GetPlayFliesFromItsStartToItsTargetAndThenSpeedsUpEveryPlay) {
    CoinAnimation* anim = alive(CoinAnimation::Instance);
    GameObject* from = scene().createObject("Textpos1");
    from->transform().setPosition(Vec3(0, 1, 0));
    GameObject* to = scene().createObject("Textpos");
    to->transform().setPosition(Vec3(0, 1, 20));
    GameObject* other = scene().createObject("Other");
    other->transform().setPosition(Vec3(0, 1, -30));
    anim->Textpos = &to->transform();
    anim->Textpos1 = &from->transform();
    anim->GetPlay(anim->mCoinPrefab[0], 3, false, &other->transform());
    EXPECT_FLOAT_EQ(anim->mMoveSpeed, 10.0f);
    GameObject* coin = anim->go.get();
    ASSERT_NE(coin, nullptr);
    anim->GetPlay(anim->mCoinPrefab[0], 3, true, &other->transform());
    EXPECT_FLOAT_EQ(anim->mMoveSpeed, 60.0f);
    // Sixty units in one second shows that the speed set by the second GetPlay also governs a
    // plain Play; at the earlier 10 it would take six.
    EXPECT_NEAR(CoinAnimation::Play(0, Vec3(0), Vec3(0, 0, 60), 1, false), 1.0f, 1e-5f);
    run(0.2);
    ASSERT_TRUE(anim->go);
    EXPECT_GT(coin->transform().position().z, 0.5f) << "the first play heads for Textpos";
}

} // namespace
