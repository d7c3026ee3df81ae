// A steady combat frame allocates nothing once warm: skeletons walking their paths and striking,
// an archer tower shooting pooled arrows into them, the hero among them. Every operator new of
// this binary is counted (tests/support/CountingAllocator.cpp).
#include "CombatFixture.h"

#include "game/defence/Tower.h"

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

} // namespace
