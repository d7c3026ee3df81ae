// Ten skeletons of every tier come at the hero and two towers in the arena, through the real
// frame loop; the hero is steered through the gamepad stick only, at the nearest skeleton.
#include "CombatFixture.h"

#include "game/core/PoolControl.h"
#include "game/defence/Tower.h"
#include "game/defence/Trajectory.h"
#include "game/player/CoinProp.h"

#include <algorithm>

using namespace combattest;

namespace {

class CombatScenario : public CombatTest {
protected:
    GameObject* nearestSkeleton() {
        GameObject* best = nullptr;
        float bestD = 1e9f;
        for (const auto& h : gm->mEnemyList)
            if (GameObject* g = h.get(); g && !g->destroyed()) {
                const float d = flatDistance(g->transform().position(), a.hero->transform().position());
                if (d < bestD) {
                    bestD = d;
                    best = g;
                }
            }
        return best;
    }
    void steer() {
        GameObject* m = nearestSkeleton();
        if (!m) {
            eng::Input::instance().injectGamepadStick(eng::Vec2(0));
            return;
        }
        const Vec3 d = m->transform().position() - a.hero->transform().position();
        const eng::Vec2 dir = glm::normalize(eng::Vec2(d.x, d.z));
        eng::Input::instance().injectGamepadStick(dir);
    }
};

size_t objectsIn(const eng::Transform& t) {
    size_t n = 1;
    for (const eng::Transform* c : t.children()) n += objectsIn(*c);
    return n;
}

TEST_F(CombatScenario, TenSkeletonsAgainstTheHeroAndTwoTowers) {
    PlayeData::SetLevel(1);
    // Gear that holds against the higher tiers among them.
    PlayeData::SetArms(10);
    PlayeData::SetShield(15);
    PlayeData::SetGold(0);
    managers.user->GoldNum = 0;
    arena(true, 2);
    ASSERT_NE(a.hero, nullptr);
    for (int i = 0; i < 2; ++i) {
        GameObject* t = scene().instantiate(eng::Resources::load(i == 0 ? "Sylvark/Architecture/Bartizan1" : "Sylvark/Architecture/Bartizan3"),
                                            a.pads[static_cast<size_t>(i)]);
        ASSERT_NE(t, nullptr);
        gm->mAttackTager.push_back(&t->getComponentInChildren<Tower>()->gameObject());
    }
    run(0.5);  // the hero takes up his saved weapon and shield
    const size_t before = liveObjects();
    std::vector<std::pair<std::string, eng::Handle<GameObject>>> initial;
    for (auto& g : scene().objects()) initial.emplace_back(g->name(), g.get());

    // One a second from the three seats, every tier and both fighting kinds.
    const int kinds[10][2] = {{1, 0}, {1, 1}, {2, 0}, {1, 0}, {2, 1}, {3, 0}, {1, 1}, {2, 0}, {3, 1}, {1, 0}};
    // Coins come from the pool: a drop is a coin that lies where none did the frame before.
    int coins = 0;
    std::vector<CoinProp*> lying, lyingBefore;
    int spawned = 0, frames = 0;
    float nextSpawn = 0.0f;
    while (frames < 60 * 180 && (spawned < 10 || !gm->mEnemyList.empty())) {
        if (spawned < 10 && frames * (1.0f / 60.0f) >= nextSpawn) {
            ASSERT_NE(content::arena::spawn(scene(), a, content::monsters::kulouPath(kinds[spawned][0], kinds[spawned][1]), spawned % 3), nullptr);
            ++spawned;
            nextSpawn += 1.0f;
        }
        steer();
        step();
        ++frames;
        lying = scene().findObjectsOfType<CoinProp>();
        for (CoinProp* c : lying) coins += std::find(lyingBefore.begin(), lyingBefore.end(), c) == lyingBefore.end();
        std::swap(lying, lyingBefore);
        ASSERT_GT(a.hero->getComponent<Health>()->Hp, 0.0f) << "the hero fell at frame " << frames;
    }
    EXPECT_EQ(spawned, 10);
    EXPECT_TRUE(gm->mEnemyList.empty()) << "every skeleton dies";
    EXPECT_EQ(coins, 20) << "two coins a skeleton";

    // The win draws every pickup left lying to the hero.
    eng::Input::instance().injectGamepadStick(eng::Vec2(0));
    gm->IsWin = true;
    run(4.0);
    EXPECT_TRUE(scene().findObjectsOfType<CoinProp>().empty()) << "a coin was left lying";
    EXPECT_EQ(PlayeData::GetGold(), 20 * CoinProp::kWorth);
    EXPECT_EQ(static_cast<int>(managers.user->GoldNum), 20 * CoinProp::kWorth);

    run(1.0);  // corpses and landed arrows are gone
    size_t pooled = 0;
    for (const char* key : {"Arrpw", Trajectory::kArrowPoolKey, "Sylvark/Prop/coin", "Sylvark/Prop/Life"})
        if (SubPool* copies = PoolControl::Instance().Find(key))
            for (const auto& h : copies->pool())
                if (h && &h->scene() == &scene()) {
                    EXPECT_FALSE(h->activeSelf()) << "every " << key << " is back in the pool";
                    pooled += objectsIn(h->transform());
                }
    EXPECT_TRUE(scene().findObjectsOfType<Trajectory>().empty());
    for (auto& [name, h] : initial) EXPECT_TRUE(h) << name << " was destroyed";
    EXPECT_EQ(liveObjects(), before + pooled) << "nothing but the pooled arrows (the towers' and the skeletons') and drops outlives the fight";
}

} // namespace
