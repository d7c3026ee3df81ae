// A steady combat frame allocates nothing once warm: skeletons walking their paths and striking,
// an archer tower shooting pooled arrows into them, the hero among them. Every operator new of
// this binary is counted (tests/support/CountingAllocator.cpp).
#include "CombatFixture.h"

#include "game/defence/Tower.h"
#include "game/monsters/FightPools.h"
#include "game/player/CoinProp.h"
#include "game/player/HpProp.h"

#include "engine/core/Random.h"

#include "tests/support/CountingAllocator.h"

using namespace combattest;

namespace {

TEST_F(CombatTest, AFightWithPooledArrowsAllocatesNothingOnceWarm) {
    PlayeData::SetLevel(1);
    arena(true, 2);
    ASSERT_NE(a.hero, nullptr);
    GameObject* tower = scene().instantiate(eng::Resources::load("Sylvark/Architecture/Bartizan1"), a.pads[0]);
    ASSERT_NE(tower, nullptr);
    gm->mAttackTager.push_back(&tower->getComponentInChildren<Tower>()->gameObject());
    // Skeletons that live through the whole fight: nothing dies, so nothing is dropped.
    std::vector<Health*> healths;
    for (int i = 0; i < 12; ++i) {
        GameObject* m = content::arena::spawn(scene(), a, content::monsters::kulouPath(1 + i % 3, 0), i % 3);
        ASSERT_NE(m, nullptr);
        auto* h = m->getComponent<Health>();
        ASSERT_NE(h, nullptr);
        healths.push_back(h);
    }
    // Hit points topped up before each frame; what was taken since is the fight's evidence.
    double skeletonsHit = 0.0, defendersHit = 0.0;
    auto keepAlive = [&] {
        for (Health* h : healths) {
            skeletonsHit += 1e6 - h->Hp;
            h->Hp = h->MaxHp = 1e6f;
        }
        for (Health* h : {a.hero->getComponent<Health>(), tower->getComponentInChildren<Health>()})
            if (h) {
                defendersHit += 1e6 - h->Hp;
                h->Hp = h->MaxHp = 1e6f;
            }
    };
    keepAlive();
    for (int i = 0; i < 1800; ++i) {  // warm: the pool holds its arrows, lists and buffers their size
        keepAlive();
        step();
    }
    keepAlive();
    skeletonsHit = defendersHit = 0.0;
    long long n = 0;
    for (int i = 0; i < 600; ++i) {
        n += eng::test::allocationsDuring([&] { step(); });
        keepAlive();
    }
    EXPECT_EQ(n, 0);
    EXPECT_GT(skeletonsHit, 0.0) << "the tower's arrows struck";
    EXPECT_GT(defendersHit, 0.0) << "the skeletons struck";
}

// Skeletons dying among the hero and a tower: each leaves two coins and now and then a life,
// which the hero walks over and collects. Once the pools hold what a fight like this has out at
// once, a frame with deaths, drops and pickups allocates nothing either.
TEST_F(CombatTest, DeathsWithPooledDropsAllocateNothingOnceWarm) {
    PlayeData::SetLevel(1);
    eng::Random::seed(7);
    arena(true, 2);
    ASSERT_NE(a.hero, nullptr);
    GameObject* tower = scene().instantiate(eng::Resources::load("Sylvark/Architecture/Bartizan1"), a.pads[0]);
    ASSERT_NE(tower, nullptr);
    gm->mAttackTager.push_back(&tower->getComponentInChildren<Tower>()->gameObject());
    // Melee and long-range skeletons, released to die a few at a time, with the pools a level
    // of them reserves as it loads (how many archers shoot at once varies with the fight).
    constexpr int kSkeletons = 36;
    FightPools::Reserve(scene(), kSkeletons, kSkeletons / 2, 1);
    std::vector<eng::Handle<GameObject>> skeletons;
    for (int i = 0; i < kSkeletons; ++i) {
        GameObject* m = content::arena::spawn(scene(), a, content::monsters::kulouPath(1 + i % 3, i % 2), i % 3);
        ASSERT_NE(m, nullptr);
        skeletons.emplace_back(m);
    }
    // Released skeletons (the nearest to the hero first) have a blow or two left in them.
    std::vector<bool> released(kSkeletons, false);
    auto keepAlive = [&] {
        for (int i = 0; i < kSkeletons; ++i)
            if (GameObject* m = skeletons[static_cast<size_t>(i)].get(); m && !released[static_cast<size_t>(i)])
                if (auto* h = m->getComponent<Health>()) h->Hp = h->MaxHp = 1e6f;
        for (Health* h : {a.hero->getComponent<Health>(), tower->getComponentInChildren<Health>()})
            if (h) h->Hp = h->MaxHp = 1e6f;
    };
    int releases = 0;
    auto release = [&] {
        const Vec3 at = a.hero->transform().position();
        int pick = -1;
        float best = 1e9f;
        for (int i = 0; i < kSkeletons; ++i)
            if (GameObject* m = skeletons[static_cast<size_t>(i)].get(); m && !released[static_cast<size_t>(i)])
                if (const float d = flatDistance(m->transform().position(), at); d < best) best = d, pick = i;
        if (pick < 0) return;
        released[static_cast<size_t>(pick)] = true;
        ++releases;
        if (auto* h = skeletons[static_cast<size_t>(pick)]->getComponent<Health>()) h->Hp = 20.0f;
    };
    // The player walks over what lies about, else at the nearest released skeleton, and lets
    // the hero swing once it is in reach.
    auto steer = [&] {
        const Vec3 at = a.hero->transform().position();
        const eng::Transform* goal = nullptr;
        float best = 1e9f;
        auto consider = [&](const eng::Transform& t) {
            if (const float d = flatDistance(t.position(), at); d < best) best = d, goal = &t;
        };
        for (auto* c : scene().findObjectsOfType<CoinProp>()) consider(c->transform());
        for (auto* l : scene().findObjectsOfType<HpProp>()) consider(l->transform());
        if (!goal)
            for (int i = 0; i < kSkeletons; ++i)
                if (GameObject* m = skeletons[static_cast<size_t>(i)].get(); m && released[static_cast<size_t>(i)] && !m->destroyed())
                    consider(m->transform());
        Vec3 d = goal ? goal->position() - at : Vec3(0.0f);
        d.y = 0.0f;
        const float len = glm::length(d);
        eng::Input::instance().injectGamepadStick(len > 1.2f ? eng::Vec2(d.x, d.z) / len : eng::Vec2(0.0f));
    };
    auto frame = [&] {
        keepAlive();
        steer();
    };
    long long drops = 0;
    auto lying = [&] { return scene().findObjectsOfType<CoinProp>().size() + scene().findObjectsOfType<HpProp>().size(); };
    // Warm: the fight settles, then two thirds of the skeletons die, three at a time, so the
    // pools and lists reach what a steady fight has out at once, and the drops are collected.
    for (int i = 0; i < 2400; ++i) {
        frame();
        if (i >= 1200 && i % 150 == 0)
            for (int k = 0; k < 3; ++k) release();
        step();
    }
    ASSERT_EQ(releases, 24);
    const int goldBefore = PlayeData::GetGold();
    const size_t aliveBefore = gm->mEnemyList.size();
    long long n = 0;
    for (int i = 0; i < 600; ++i) {
        frame();
        if (i % 50 == 0) release();
        const size_t before = lying();
        n += eng::test::allocationsDuring([&] { step(); });
        drops += lying() > before;
    }
    EXPECT_EQ(n, 0);
    EXPECT_GE(aliveBefore - gm->mEnemyList.size(), 10u) << "skeletons died";
    EXPECT_GT(drops, 0) << "and dropped";
    EXPECT_GT(PlayeData::GetGold(), goldBefore) << "coins were collected";
}

} // namespace
