// The tree ads: the sapling's pulse, the rewarded video that grows the advertised tree (and the
// paths that grant nothing), its own pickups, and its return to a sapling 10 s after it falls.
#include "tests/home/MiniHome.h"

#include "game/player/WeaponDamage.h"
#include "game/wood/TreeAds.h"
#include "game/wood/TreeSaplingAds.h"

#include "engine/anim/Tween.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

namespace hometest {
namespace {

using namespace Sylvark;
using eng::Vec3;

// The scene holds one group at x = 10 with a sapling and a hidden tree that refer to each other,
// so just one of them is shown at a time.
class TreeAdsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The pickup is a bare named object, which is all that pickups() needs to count it.
        eng::Resources::registry().registerPrefab("Sylvark/Tree/GetTree2", [](eng::Scene& s) { return s.createObject("GetTree2"); });
        eng::TweenSystem::ensure(scene());
        home.emplace(scene());
        eng::Scene::BuildScope build(scene());
        eng::GameObject* group = scene().createObject("TreeVideoAdsObj");
        group->transform().setPosition(Vec3(10, 0, 0));
        eng::GameObject* s = scene().createObject("Sapling", &group->transform());
        s->addComponent<eng::BoxCollider>(Vec3(1.0f, 1.6f, 1.0f), Vec3(0, 0.8f, 0));
        sapling = s->addComponent<TreeSaplingAds>();
        eng::GameObject* t = scene().createObject("TreeAds", &group->transform());
        eng::GameObject* trunk = scene().createObject("Trunk", &t->transform());
        // The chop is made against this child's collider, while the TreeAds component sits on its
        // parent.
        trunk->setTag("TreeAds");
        trunkCollider = trunk->addComponent<eng::CapsuleCollider>(0.5f, 4.0f);
        tree = t->addComponent<TreeAds>();
        tree->TreeSaplingAdsObj = &s->transform();
        sapling->TreeAds = &t->transform();
        t->setActive(false);
        axe = scene().createObject("Axe")->addComponent<WeaponDamage>();
    }
    // The hero comes up to the sapling's box, whose face is at z = -0.5, and then leaves again, so
    // that the next call makes a new contact.
    void touchSapling() {
        home->moveHero(Vec3(10, 0, -0.85f));
        step(2);
        home->moveHero(Vec3(10, 0, -30));
        step(2);
    }
    bool treeShown() const { return tree->gameObject().activeSelf(); }
    bool saplingShown() const { return sapling->gameObject().activeSelf(); }
    int pickups() {
        int n = 0;
        // Destroyed objects can still be in the scene's list, so they are left out of the count.
        for (auto& g : scene().objects()) n += g->name() == "GetTree2" && !g->destroyed();
        return n;
    }

    std::optional<MiniHome> home;
    TreeSaplingAds* sapling = nullptr;
    TreeAds* tree = nullptr;
    eng::Collider* trunkCollider = nullptr;
    WeaponDamage* axe = nullptr;
};

TEST_F(TreeAdsTest, TheSaplingSwellsAndShrinksBetweenItsTwoSizesASecondEachWay) {
    // Turning points: where the scale stops falling (at 0.9 exactly) or rising (at 1.3 exactly).
    std::vector<std::pair<double, float>> turns;
    // A direction of 0 means that no change of size has been seen yet, so the first movement is
    // not taken for a turn.
    float prev = sapling->transform().localScale().x, dir = 0.0f;
    double t = 0.0;
    for (int i = 0; i < 60 * 5; ++i) {
        step();
        t += world->frameSeconds();
        const float x = sapling->transform().localScale().x;
        // An unchanged size keeps the last direction, so a frame of rest at either limit does not
        // count as a turn.
        const float d = x > prev ? 1.0f : x < prev ? -1.0f : dir;
        // The turn shows one frame late, so the extreme size is the one from the frame before.
        if (dir != 0.0f && d != dir) turns.emplace_back(t, prev);
        dir = d;
        prev = x;
    }
    ASSERT_GE(turns.size(), 4u);
    for (size_t i = 0; i < turns.size(); ++i) {
        // The pulse starts by shrinking, so turns 0, 2, 4 are at the small size and the odd ones
        // at the large size.
        EXPECT_FLOAT_EQ(turns[i].second, i % 2 == 0 ? TreeSaplingAds::kSmall : TreeSaplingAds::kLarge) << i;
        if (i > 0) {
            EXPECT_NEAR(turns[i].first - turns[i - 1].first, 1.0, 0.05) << i;
        }
    }
}

TEST_F(TreeAdsTest, OnlyARewardedVideoGrowsTheTree) {
    step();
    net->videoAvailable = false;
    touchSapling();
    // Seven seconds leave time for the retry that follows a failed request.
    run(7.0);
    EXPECT_EQ(net->count("showRewardedVideo"), 0);
    EXPECT_TRUE(saplingShown());
    EXPECT_FALSE(treeShown()) << "no video available, not even after the retry";

    net->videoAvailable = true;
    touchSapling();
    EXPECT_EQ(net->count("showRewardedVideo"), 1);
    net->onRewardedVideoAdClosed.fire();
    step();
    EXPECT_TRUE(saplingShown()) << "a video closed early grants nothing";
    EXPECT_FALSE(treeShown());

    touchSapling();
    net->onRewardedVideoAdRewarded.fire(AdPlacement{"DefaultRewardedVideo", "Tree", 1});
    EXPECT_TRUE(treeShown());
    EXPECT_FALSE(saplingShown());
}

TEST_F(TreeAdsTest, FourChopsFellTheTreeItsPickupsAreItsOwnAndTenSecondsLaterTheSaplingIsBack) {
    step();
    // This grants the reward directly and leaves out the touch and the video, which the test above
    // covers.
    sapling->OnCallTreeAds();
    step();
    for (int chop = 1; chop <= 3; ++chop) {
        axe->Chop(*trunkCollider);
        step();
        // The tree sinks 0.8 with each chop, to -2.4 after the third.
        EXPECT_NEAR(tree->transform().position().y, -0.8f * chop, 1e-4f);
        EXPECT_FALSE(tree->IsRefreshTree);
    }
    axe->Chop(*trunkCollider);
    step();
    EXPECT_EQ(pickups(), 4);
    EXPECT_TRUE(tree->IsRefreshTree);
    // The last chop puts the tree at a fixed depth of -5, not at 4 * -0.8 = -3.2.
    EXPECT_FLOAT_EQ(tree->transform().localPosition().y, -5.0f);
    // The two runs stand on either side of the 10 s limit: still felled at 9.9 s, a sapling again
    // by 10.1 s.
    run(9.9);
    EXPECT_TRUE(treeShown());
    run(0.2);
    EXPECT_FALSE(treeShown());
    EXPECT_TRUE(saplingShown());
    EXPECT_FLOAT_EQ(tree->transform().localPosition().y, TreeAds::kReturnHeight);
    // The timer is back at its full 10 s, ready for the next fall.
    EXPECT_FLOAT_EQ(tree->RefreshTreeTime, 10.0f);

    // The next reward shows it high up; it comes down to stand on the ground again.
    sapling->OnCallTreeAds();
    run(2.0);
    EXPECT_FLOAT_EQ(tree->transform().localPosition().y, 0.0f);
    EXPECT_FALSE(tree->IsRefreshTree);
}

} // namespace
} // namespace hometest
