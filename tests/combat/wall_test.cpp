// Wall segments raised at the shipped wall slots hold skeletons: once in place they are solid
// and cut their footprint out of the navigation mesh, so a skeleton going for the hero beyond
// them walks round, never through.
#include "CombatFixture.h"

#include "content/prefabs/building/BuildingModels.h"

#include "game/building/EnclosingWall.h"
#include "game/monsters/Corpse.h"
#include "game/wood/WallTree.h"

#include <cmath>
#include <vector>

using namespace combattest;
using content::monsters::kMelee;

namespace {

class WallSlotTest : public CombatTest {
protected:
    // A segment's hit points grow with the level (none at level 0).
    void SetUp() override {
        CombatTest::SetUp();
        PlayeData::SetLevel(1);
    }
    // Five shipped wall slots in a row across x at z = 0, as a level lays them across its lane,
    // with a segment raised at each slot of `built`; returns the segments once in place.
    std::vector<GameObject*> raise(const std::vector<int>& built) {
        GameObject* row = scene().createObject("WallSlots");
        std::vector<GameObject*> slots;
        for (int i = 0; i < 5; ++i)
            slots.push_back(content::buildWallSlot(scene(), &row->transform(), Vec3(static_cast<float>(i - 2) * 1.2f, 0, 0)));
        for (int i : built) {
            auto* slot = slots[static_cast<size_t>(i)]->getComponent<EnclosingWall>();
            slot->IsWall = true;
            slot->Loadtower(0);
        }
        run(1.5);  // the segments fly into place
        std::vector<GameObject*> walls;
        for (const auto& h : gm->mAttackTager)
            if (h && h->compareTag("wallOne")) walls.push_back(h.get());
        return walls;
    }
    // The skeleton's middle stands inside a segment's footprint, its girth included.
    static bool inside(const GameObject& skeleton, const std::vector<eng::Handle<GameObject>>& walls) {
        for (const auto& w : walls) {
            if (!w || w->destroyed()) continue;
            const Vec3 d = skeleton.transform().position() - w->transform().position();
            if (std::fabs(d.x) < 0.55f + kGirth && std::fabs(d.z) < 0.25f + kGirth) return true;
        }
        return false;
    }
    static constexpr float kGirth = 0.2f;  // less than a skeleton's radius
};

TEST_F(WallSlotTest, ASegmentInPlaceIsSolidAndCarvesTheMesh) {
    arena();
    const std::vector<GameObject*> walls = raise({2});
    ASSERT_EQ(walls.size(), 1u);
    GameObject* wall = walls[0];
    EXPECT_TRUE(wall->getComponent<WallTree>()->IsArrive);
    auto* box = wall->getComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(box->isTrigger()) << "solid";
    auto* hole = wall->getComponent<eng::NavMeshObstacle>();
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->enabled() && hole->carving());
    step(2);
    EXPECT_TRUE(hole->isCarved());
}

TEST_F(WallSlotTest, ASegmentInFlightNeitherBlocksNorCarves) {
    arena();
    GameObject* slot = content::buildWallSlot(scene(), nullptr, Vec3(0, 0, 8));
    slot->getComponent<EnclosingWall>()->Loadtower(0);
    GameObject* wall = slot->getComponent<EnclosingWall>()->Wall.get();
    ASSERT_NE(wall, nullptr);
    step(2);
    ASSERT_FALSE(wall->getComponent<WallTree>()->IsArrive);
    EXPECT_FALSE(wall->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_FALSE(wall->getComponent<eng::NavMeshObstacle>()->isCarved());
}

struct WallCase {
    const char* name;
    std::vector<int> built;  // slots with a segment, 0 … 4 from -x to +x
    float fromX;             // where the skeleton starts, just beyond the row
};

class WallsHoldSkeletons : public WallSlotTest, public ::testing::WithParamInterface<WallCase> {};

// The hero is within five units, so he is the skeleton's target, and the segments stand
// between them: it goes round them to reach him.
TEST_P(WallsHoldSkeletons, ASkeletonGoingForTheHeroWalksRoundTheSegments) {
    arena();
    GameObject* hero = post("Player", Vec3(0, 0, -2.2f), 1e6f, 1);
    std::vector<eng::Handle<GameObject>> walls;
    for (GameObject* w : raise(GetParam().built)) walls.emplace_back(w);
    ASSERT_EQ(walls.size(), GetParam().built.size());
    GameObject* m = skeleton(1, kMelee, Vec3(GetParam().fromX, 0, 2.2f));
    Corpse* k = m->getComponent<Corpse>();
    std::vector<float> full;
    for (const auto& w : walls) full.push_back(w->getComponent<Health>()->Hp);
    bool crossed = false;
    for (int f = 0; f < 60 * 10; ++f) {
        step();
        crossed = crossed || inside(*m, walls);
    }
    EXPECT_FALSE(crossed) << "it never walked through a standing segment";
    EXPECT_EQ(k->nearbyPlayer.get(), hero);
    EXPECT_EQ(k->currentState, Corpse::FSMState::Attack);
    EXPECT_LT(hero->getComponent<Health>()->Hp, 1e6f) << "it reached the hero round the wall";
    for (size_t i = 0; i < walls.size(); ++i)
        EXPECT_FLOAT_EQ(walls[i]->getComponent<Health>()->Hp, full[i]) << "segment " << i << " was not its target";
}

INSTANTIATE_TEST_SUITE_P(Rows, WallsHoldSkeletons,
                         ::testing::Values(WallCase{"OneSegment", {2}, 0.0f}, WallCase{"ThreeSegments", {1, 2, 3}, 0.3f},
                                           WallCase{"WholeRow", {0, 1, 2, 3, 4}, 0.5f}),
                         [](const ::testing::TestParamInfo<WallCase>& i) { return std::string(i.param.name); });

} // namespace
