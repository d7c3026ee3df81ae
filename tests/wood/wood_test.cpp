// Trees, regrowth, log pickups, reward pictures and tree fading, each in the smallest scene.
#include "tests/home/MiniHome.h"

#include "game/player/Health.h"
#include "game/player/WeaponDamage.h"
#include "game/wood/GetTree.h"
#include "game/wood/OcclusionTree.h"
#include "game/wood/Tree.h"
#include "game/wood/TreeConsume.h"
#include "game/wood/TreeRefresh.h"
#include "game/wood/TreeReward.h"
#include "game/wood/WallTree.h"

#include "engine/render/ParticleSystem.h"

#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace hometest {
namespace {

using eng::GameObject;
using eng::Vec3;
using namespace Sylvark;

// Counts live objects with exactly this name. Those already destroyed but still listed are
// skipped, so a count taken right after a pickup is correct.
int countNamed(eng::Scene& s, const std::string& name) {
    int n = 0;
    for (auto& g : s.objects()) n += g->name() == name && !g->destroyed();
    return n;
}

// Pickups and rewards with marked names, so a test can count what a chop or a pickup made.
void registerWoodPrefabs() {
    // Gravity is off and every axis is frozen, so a piece stays where it was put and the tests can
    // send the hero to a known place.
    auto piece = [](eng::Scene& s, eng::Transform* parent, int type, int typeNum) {
        GameObject* g = s.createObject("Piece", parent);
        auto* body = g->addComponent<eng::Rigidbody>();
        body->setUseGravity(false);
        body->setConstraints(eng::RigidbodyConstraints::FreezeAll);
        g->addComponent<eng::SphereCollider>(0.3f)->setTrigger(true);
        auto* p = g->addComponent<GetTree>();
        p->Type = type;
        p->TypeNum = typeNum;
        return g;
    };
    auto group = [piece](const char* name, int count, int type) {
        // The builder is kept by the registry and runs long after this call has returned, so it
        // copies what it needs. Capturing by reference would leave it with dead variables.
        return [=](eng::Scene& s) {
            GameObject* root = s.createObject(name);
            for (int i = 0; i < count; ++i) piece(s, &root->transform(), type, 0);
            return root;
        };
    };
    // The root names tell the tests which resource was used: a tree of type 1 drops Pickup1 with
    // two pieces of type 0, a tree of type 2 drops Pickup2 with one piece of type 2.
    eng::Resources::registry().registerPrefab("Sylvark/Tree/GetTree1", group("Pickup1", 2, 0));
    eng::Resources::registry().registerPrefab("Sylvark/Tree/GetTree", group("Pickup2", 1, 2));
    eng::Resources::registry().registerPrefab("Sylvark/Tree/GetTree2", group("PickupAds", 3, 2));
    for (const char* r : {"Sylvark/UI/Reward1", "Sylvark/UI/Reward2", "Sylvark/UI/Reward3"})
        eng::Resources::registry().registerPrefab(r, [r](eng::Scene& s) {
            // The resource path is part of the name, so a test can tell which of the three
            // pictures was shown.
            GameObject* g = s.createObject(std::string("Reward:") + r);
            g->addComponent<TreeReward>();
            return g;
        });
}

// Base of the wood tests. The hero begins at z = -30, away from the places where the tests put
// trees, so nothing is touched before a test moves him.
class WoodTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        registerWoodPrefabs();
        home.emplace(scene());
        // The manager's start has to run before a test changes gold, logs or levels, or it could
        // overwrite them.
        step();  // the manager's start: first launch
        home->moveHero(Vec3(0, 0, -30));
    }
    void TearDown() override {
        // The mini home was built on the scene, so it goes before the base class takes the scene
        // down.
        home.reset();
        StoreTest::TearDown();
    }
    struct TreeParts {
        GameObject* root;
        Tree* tree;
        eng::BoxCollider* trunk;
        TreeRefresh* zone;
    };
    // Builds a spot with a sphere zone of radius 3 that stays in place, and under it the tree,
    // which sinks when chopped. The weapon meets the box on the trunk child. Without a branch the
    // tree does not react to chops, which one test relies on.
    TreeParts makeTree(int type, Vec3 at, bool withBranch = true) {
        eng::Scene::BuildScope b(scene());
        GameObject* root = scene().createObject("Spot");
        root->transform().setPosition(at);
        GameObject* t = scene().createObject("Tree", &root->transform());
        auto* tree = t->addComponent<Tree>();
        tree->Type = type;
        tree->treeRend = t->addComponent<eng::MeshRenderer>(eng::PrimitiveType::Cylinder);
        GameObject* trunk = scene().createObject("Trunk", &t->transform());
        trunk->setTag("Tree");
        trunk->setLayer(8);
        auto* box = trunk->addComponent<eng::BoxCollider>(Vec3(0.8f, 5.0f, 0.8f), Vec3(0, 2.5f, 0));
        if (withBranch) tree->Branch.push_back(scene().createObject("Crown", &t->transform()));
        root->setLayer(10);
        root->addComponent<eng::SphereCollider>(3.0f)->setTrigger(true);
        auto* zone = root->addComponent<TreeRefresh>();
        zone->TreeObj = t;
        return {root, tree, box, zone};
    }
    // A weapon volume over the trunk that swings (is enabled) on demand.
    eng::BoxCollider* makeWeapon(Vec3 at) {
        eng::Scene::BuildScope b(scene());
        GameObject* w = scene().createObject("Weapon");
        w->transform().setPosition(at);
        w->addComponent<eng::Rigidbody>()->setKinematic(true);
        // The volume spans heights 0.5 to 1.5 and the trunk 0 to 5. Even a trunk sunk three times
        // by 0.73 still reaches up to 2.81, so each swing hits it.
        auto* box = w->addComponent<eng::BoxCollider>(Vec3(1.0f, 1.0f, 1.0f), Vec3(0, 1.0f, 0));
        box->setTrigger(true);
        // The volume starts disabled, otherwise it would already touch the trunk on the first step
        // and chop before any swing.
        box->setEnabled(false);
        w->addComponent<WeaponDamage>();
        return box;
    }
    // Enabling the volume starts a new contact and disabling it ends that contact. Without the
    // second group of steps, two swings could run together and count as one chop.
    void swing(eng::BoxCollider* volume) {
        volume->setEnabled(true);
        step(3);
        volume->setEnabled(false);
        step(3);
    }
    std::optional<MiniHome> home;
};

// One kind of tree: the chops it takes, its local height once felled, and the name of the group
// each chop throws out.
struct FellCase {
    int type;
    int chops;
    float felledY;
    const char* pickup;
};

class TreeFelling : public WoodTest, public ::testing::WithParamInterface<FellCase> {};

// Checks the tree after every chop but the last, then the last one on its own, since that one
// resets the count and moves the tree to its felled height.
TEST_P(TreeFelling, FallsExactlyOnItsLastChopAndEachEarlierChopSinksIt) {
    const FellCase c = GetParam();
    TreeParts t = makeTree(c.type, Vec3(10, 0, 10));
    eng::BoxCollider* weapon = makeWeapon(Vec3(10, 0, 10));
    step();
    for (int i = 1; i < c.chops; ++i) {
        swing(weapon);
        EXPECT_EQ(t.tree->index, i);
        EXPECT_FALSE(t.tree->IsRefresh) << "chop " << i;
        // The sinking adds up from the ground: -0.73 after the first chop, -1.46 after the second.
        EXPECT_NEAR(t.tree->transform().position().y, -0.73f * static_cast<float>(i), 1e-4f);
        EXPECT_EQ(countNamed(scene(), c.pickup), i) << "one pickup per chop";
    }
    swing(weapon);
    EXPECT_TRUE(t.tree->IsRefresh);
    // The count is back at 0, so a regrown tree needs its full number of chops again.
    EXPECT_EQ(t.tree->index, 0);
    EXPECT_NEAR(t.tree->transform().localPosition().y, c.felledY, 1e-4f);
    // The pickup sits at the tree, 0.5 above the ground (its parent is at 2.35).
    GameObject* pickup = scene().find(c.pickup);
    ASSERT_NE(pickup, nullptr);
    EXPECT_NEAR(pickup->transform().position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(pickup->transform().position().x, 10.0f, 1e-4f);
    EXPECT_EQ(pickup->transform().parent(), home->gm->TreesylvarkPar);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TreeFelling,
                         ::testing::Values(FellCase{1, 4, -4.46f, "Pickup1"}, FellCase{2, 3, -3.75f, "Pickup2"}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// The tree stays at full height and drops nothing, so a chop must check for branches before it
// does anything else.
TEST_F(WoodTest, ATreeWithoutBranchesIgnoresTheWeapon) {
    TreeParts t = makeTree(2, Vec3(10, 0, 10), false);
    eng::BoxCollider* weapon = makeWeapon(Vec3(10, 0, 10));
    step();
    swing(weapon);
    EXPECT_EQ(t.tree->index, 0);
    EXPECT_FLOAT_EQ(t.tree->transform().position().y, 0.0f);
    EXPECT_EQ(countNamed(scene(), "Pickup2"), 0);
}

TEST_F(WoodTest, AChopPlaysTheHerosCuttingEffectAndWithoutOneSaysSoOnceAndStillChops) {
    TreeParts t = makeTree(2, Vec3(10, 0, 10));
    eng::BoxCollider* weapon = makeWeapon(Vec3(10, 0, 10));
    step();
    // Two swings without an effect must leave a single message in the log, yet both must count as
    // chops.
    swing(weapon);
    swing(weapon);
    EXPECT_EQ(t.tree->index, 2);
    EXPECT_EQ(eng::Log::count("Weapon: PlayerController.CuttingEffect is not set"), 1);

    // The effect is created at the origin, so finding it at x = 10 and 0.5 above the ground proves
    // that the chop moved it there.
    GameObject* fx = scene().createObject("CuttingEffect");
    home->hero->CuttingEffect = fx->addComponent<eng::ParticleSystem>();
    swing(weapon);
    EXPECT_TRUE(t.tree->IsRefresh) << "the third chop fells it";
    EXPECT_NEAR(fx->transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(fx->transform().position().y, 0.5f, 1e-4f);
    // This shorter text also matches the earlier message, so a count of 1 means that the third
    // chop added none.
    EXPECT_EQ(eng::Log::count("CuttingEffect is not set"), 1);
}

TEST_F(WoodTest, RegrowthWaitsWhileTheHeroStandsInTheZone) {
    TreeParts t = makeTree(2, Vec3(10, 0, 10));
    step();
    // Three is the number of chops that fells a tree of type 2. Setting it directly lets the tree
    // fall on its next step without a weapon.
    t.tree->index = 3;
    step();
    ASSERT_TRUE(t.tree->IsRefresh);
    // One unit from the centre is well inside the zone's radius of 3.
    home->moveHero(Vec3(11, 0, 10));
    // This is longer than the 120 s regrowth time, so the tree would be back if the hero's
    // presence did not hold the timer.
    run(130.0);
    EXPECT_TRUE(t.tree->IsRefresh) << "no regrowth under the hero's feet";
    EXPECT_GT(t.zone->RefreshTime, 119.9f) << "reset to 120 on every step the hero is inside";
    home->moveHero(Vec3(0, 0, -30));
    // The countdown begins when the hero leaves: after 118 s the tree is still down, and after 121
    // s it has regrown.
    run(118.0);
    EXPECT_TRUE(t.tree->IsRefresh);
    run(3.0);
    EXPECT_FALSE(t.tree->IsRefresh);
    EXPECT_EQ(t.tree->transform().localPosition(), Vec3(0.0f));
}

// A pickup of a kind placed on the hero; returns it after the contact step.
GetTree* dropOnHero(eng::Scene& s, MiniHome& h, int type, int number, eng::Transform* parent = nullptr) {
    eng::Scene::BuildScope b(s);
    GameObject* g = s.createObject("Piece", parent);
    // The piece overlaps the hero from the start, so contact does not depend on any movement.
    g->transform().setPosition(h.heroObj->transform().position() + Vec3(0, 0.5f, 0));
    auto* body = g->addComponent<eng::Rigidbody>();
    body->setUseGravity(false);
    body->setConstraints(eng::RigidbodyConstraints::FreezeAll);
    g->addComponent<eng::SphereCollider>(0.3f)->setTrigger(true);
    auto* p = g->addComponent<GetTree>();
    p->Type = type;
    p->Number = number;
    // Nothing has been stepped here, so callers step the world before they check what was
    // credited.
    return p;
}

// One kind of piece picked up at one keep level, either at home or in a level run, with the logs
// expected in each of the two counts.
struct CreditCase {
    int type;
    int keep;
    bool levelRun;
    int home;   // logs added at home
    int level;  // logs added to the level count
};

class PickupCredit : public WoodTest, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(PickupCredit, CreditsTheRightCount) {
    const CreditCase c = GetParam();
    PlayeData::SetMainBasel(c.keep);
    // The saved count and the hero's own count begin at the same 4, because both are checked and
    // must grow together.
    PlayeData::SetTree(4);
    home->user->TreeNum = 4;
    home->gm->IsCopy = c.levelRun;
    // The group turns to face the hero, so it stands where its pieces are.
    eng::GameObject* group = scene().createObject("Group");
    group->transform().setPosition(home->heroObj->transform().position());
    dropOnHero(scene(), *home, c.type, 1, &group->transform());
    step(3);
    EXPECT_EQ(PlayeData::GetTree(), 4 + c.home);
    EXPECT_EQ(static_cast<int>(home->user->TreeNum), 4 + c.home);
    EXPECT_EQ(home->gm->CopyTreeNum, c.level);
    // One piece lights one log on the back, even when it is worth 15.
    EXPECT_EQ(home->litBackLogs(), 1);
}

// At home a piece of type 2 is worth 5 * (keep + 1) logs: 5, 10 and 15 for keeps 0, 1 and 2. In a
// level run it counts as 1 whatever the keep, and the home count stays unchanged.
INSTANTIATE_TEST_SUITE_P(Table, PickupCredit,
                         ::testing::Values(CreditCase{0, 0, false, 1, 0}, CreditCase{2, 0, false, 5, 0},
                                           CreditCase{2, 1, false, 10, 0}, CreditCase{2, 2, false, 15, 0},
                                           CreditCase{0, 0, true, 0, 1}, CreditCase{2, 2, true, 0, 1}),
                         [](const auto& info) {
                             const CreditCase& c = info.param;
                             return "Type" + std::to_string(c.type) + "Keep" + std::to_string(c.keep) +
                                    (c.levelRun ? "InALevel" : "AtHome");
                         });

// The hero takes the three pieces one at a time, and the number of pictures is checked after each,
// so one shown too early is noticed.
TEST_F(WoodTest, OnlyTheLastPieceOfAGroupShowsAReward) {
    eng::GameObject* group = scene().createObject("Group");
    std::vector<GetTree*> pieces;
    {
        eng::Scene::BuildScope b(scene());
        for (int i = 0; i < 3; ++i) {
            GameObject* g = scene().createObject("Piece", &group->transform());
            // The pieces lie 5 apart, so the hero touches one at a time.
            g->transform().setPosition(Vec3(20.0f + 5.0f * i, 0.5f, 0));
            auto* body = g->addComponent<eng::Rigidbody>();
            body->setUseGravity(false);
            body->setConstraints(eng::RigidbodyConstraints::FreezeAll);
            g->addComponent<eng::SphereCollider>(0.3f)->setTrigger(true);
            auto* p = g->addComponent<GetTree>();
            // A TypeNum of 1 goes with the second reward picture, the one counted below.
            p->TypeNum = 1;
            // With no reach a piece is not drawn to the hero, so it is collected only when he
            // stands on it.
            p->distance = 0.0f;
            pieces.push_back(p);
        }
    }
    step();
    for (int i = 0; i < 3; ++i) {
        home->moveHero(Vec3(20.0f + 5.0f * i, 0, 0));
        step(3);
        EXPECT_EQ(countNamed(scene(), "Reward:Sylvark/UI/Reward2"), i == 2 ? 1 : 0) << "after piece " << i;
    }
    EXPECT_EQ(PlayeData::GetTree(), 3);
    EXPECT_EQ(countNamed(scene(), "Group"), 0) << "the emptied group goes";
    GameObject* reward = scene().find("Reward:Sylvark/UI/Reward2");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->transform().parent(), home->gm->ProcessPar);
}

// Chopped groups and their reward pictures come from the pool: one taken again comes out as a
// new one would, where the chop throws it, its pieces back in their places, not yet drawn in,
// worth their logs again; the picture rises anew.
TEST_F(WoodTest, AGroupTakenAgainFromThePoolIsThrownOutAsANewOne) {
    makeTree(1, Vec3(10, 0, 10));
    eng::BoxCollider* weapon = makeWeapon(Vec3(10, 0, 10));
    step();
    // Walks the hero onto each piece of the group in turn and then back to his starting place, so
    // that he is out of the way of the next throw.
    auto collect = [&](GameObject* group) {
        for (eng::Transform* piece : group->transform().children()) {
            const Vec3 at = piece->position();
            home->moveHero(Vec3(at.x, 0, at.z));
            step(3);
        }
        home->moveHero(Vec3(0, 0, -30));
        step();
    };
    swing(weapon);
    GameObject* first = scene().find("Pickup1");
    ASSERT_NE(first, nullptr);
    std::vector<Vec3> places;
    // The places are noted before the pieces are collected, to compare them with those in the
    // reused group.
    for (eng::Transform* piece : first->transform().children()) places.push_back(piece->localPosition());
    collect(first);
    // The group has two pieces of type 0, worth one log each.
    EXPECT_EQ(PlayeData::GetTree(), 2);
    EXPECT_FALSE(first->activeSelf()) << "back in the pool";
    GameObject* picture = scene().find("Reward:Sylvark/UI/Reward1");
    ASSERT_NE(picture, nullptr);
    // The picture has to finish before the next throw, otherwise the second reward would need
    // another object instead of reusing this one.
    run(2.5);
    EXPECT_EQ(scene().find("Reward:Sylvark/UI/Reward1"), nullptr) << "risen and gone";

    swing(weapon);
    GameObject* again = scene().find("Pickup1");
    // Comparing addresses shows that no second group was made, so the checks below really test how
    // the old one was reset.
    ASSERT_EQ(again, first) << "the same group, from the pool";
    EXPECT_NEAR(again->transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(again->transform().position().y, 0.5f, 1e-4f);
    EXPECT_EQ(again->transform().parent(), home->gm->TreesylvarkPar);
    size_t i = 0;
    for (eng::Transform* piece : again->transform().children()) {
        EXPECT_TRUE(piece->gameObject().activeSelf());
        EXPECT_EQ(piece->localPosition(), places[i++]);
        // Collecting left the piece drawn to the hero. If the flag were kept, a reused piece would
        // fly to him at once instead of being thrown out.
        EXPECT_FALSE(piece->gameObject().getComponent<GetTree>()->IsMove);
    }
    collect(again);
    EXPECT_EQ(PlayeData::GetTree(), 4) << "credited again";
    EXPECT_EQ(home->litBackLogs(), 4);
    GameObject* risen = scene().find("Reward:Sylvark/UI/Reward1");
    EXPECT_EQ(risen, picture) << "the same picture, from the pool";
    ASSERT_NE(risen, nullptr);
    EXPECT_GT(risen->getComponent<TreeReward>()->MoveTime, 1.5f) << "rising anew";
}

// The back can show 18 logs at most. Once it is full the count must still grow, so what is
// credited cannot depend on a free place on the back.
TEST_F(WoodTest, AFullBackStillCreditsAndThePileCreditsTheWholeDroppedCount) {
    for (auto* l : home->backLogs) l->setActive(true);
    PlayeData::SetTree(30);
    dropOnHero(scene(), *home, 0, 1);
    step(3);
    EXPECT_EQ(PlayeData::GetTree(), 31);
    EXPECT_EQ(home->litBackLogs(), 18);

    // A piece of type 1 stands for the dropped pile and pays the stored number, not its own Number
    // of 1: 31 + 42 = 73. The store is then emptied, so the pile cannot be paid twice.
    PlayeData::SetDropTree(42);
    dropOnHero(scene(), *home, 1, 1);
    step(3);
    EXPECT_EQ(PlayeData::GetTree(), 73);
    EXPECT_EQ(PlayeData::GetDropTree(), 0);
}

TEST_F(WoodTest, PiecesScatterFromTheHeroAndAreDrawnInWithinReach) {
    eng::Handle<GameObject> g;
    GetTree* p = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        g = scene().createObject("Piece");
        g->transform().setPosition(Vec3(1.5f, 0.5f, -30));
        auto* body = g->addComponent<eng::Rigidbody>();
        body->setUseGravity(false);
        body->setDrag(3.0f);
        // Movement along x and z stays free, so the scatter can push the piece. The other test
        // pieces are frozen and could not show it.
        body->setConstraints(eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY);
        g->addComponent<eng::SphereCollider>(0.3f)->setTrigger(true);
        p = g->addComponent<GetTree>();
        // A reach of 0 switches off the pull, so the first ten steps show the scatter alone.
        p->distance = 0.0f;
    }
    step(10);
    EXPECT_GT(g->transform().position().x, 1.5f) << "pushed away from the hero";
    EXPECT_FALSE(p->IsMove);
    // Raising the reach to 3 takes in the piece, which lies a little more than 1.5 from the hero.
    p->distance = 3.0f;
    step(120);
    // The handle goes empty once the piece has been destroyed.
    EXPECT_FALSE(g) << "drawn to the hero and collected";
    EXPECT_EQ(PlayeData::GetTree(), 1);
}

// A chop from beyond the pieces' reach: the scatter would carry them on behind the trunk, out
// of reach of the hero stepping up to the tree. They stop where they fell instead.
struct ThrowCase {
    const char* name;
    Vec3 offset;  // the piece from the hero when thrown
};

// Each case throws a piece from a different side, so the stop does not depend on one axis.
class PieceThrow : public WoodTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(PieceThrow, StopsWithinReachOfTheChopAndIsDrawnInAsTheHeroStepsUp) {
    const Vec3 hero(0, 0, -30);
    const Vec3 at = hero + GetParam().offset;
    eng::Handle<GameObject> g;
    GetTree* p = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        g = scene().createObject("Piece");
        g->transform().setPosition(at);
        auto* body = g->addComponent<eng::Rigidbody>();
        body->setMass(0.25f);
        body->setUseGravity(false);
        body->setDrag(3.0f);
        body->setConstraints(eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY);
        g->addComponent<eng::SphereCollider>(0.45f)->setTrigger(true);
        p = g->addComponent<GetTree>();
        // The throws lie 2.6, 2.83 and 3 away on the ground, all beyond this reach, so none of
        // them is drawn in at first.
        p->distance = 2.5f;
    }
    // A long wait, so that a piece carried on slowly would also show up in the distance check.
    step(180);
    ASSERT_TRUE(g);
    EXPECT_FALSE(p->IsMove);
    EXPECT_LT(eng::distance(g->transform().position(), at), 0.1f) << "not carried on";
    // The hero steps up to where he aimed, as he does to the tree he chops.
    Vec3 flat = GetParam().offset;
    // The height is removed before normalizing, so the hero moves the full 0.6 along the ground.
    flat.y = 0.0f;
    // After this step the pieces are about 2.0, 2.23 and 2.4 away, now within the reach of 2.5.
    home->moveHero(hero + glm::normalize(flat) * 0.6f);
    step(120);
    EXPECT_FALSE(g) << "drawn in and collected";
    EXPECT_EQ(PlayeData::GetTree(), 1);
}

INSTANTIATE_TEST_SUITE_P(Throws, PieceThrow,
                         ::testing::Values(ThrowCase{"JustOutOfReach", Vec3(2.6f, 0.5f, 0.0f)},
                                           ThrowCase{"Diagonal", Vec3(-2.0f, 0.5f, 2.0f)},
                                           ThrowCase{"AcrossATrunk", Vec3(0.0f, 0.5f, -3.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WoodTest, APieceAimsAtTheHerosHeadAndWithoutOneSaysSoOnceAndStillArrives) {
    // The head is cleared before the piece is made, so the piece finds none when it starts.
    home->hero->head = nullptr;
    GetTree* p = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        GameObject* g = scene().createObject("Piece");
        g->transform().setPosition(Vec3(1.5f, 0.5f, -30));
        g->addComponent<eng::Rigidbody>()->setUseGravity(false);
        g->addComponent<eng::SphereCollider>(0.3f)->setTrigger(true);
        p = g->addComponent<GetTree>();
        p->distance = 3.0f;
    }
    step();
    EXPECT_FALSE(p->target);
    step(120);
    EXPECT_EQ(PlayeData::GetTree(), 1) << "collected at the hero's feet";
    // The piece goes on moving for many frames, so the message must not be repeated on each of
    // them.
    EXPECT_EQ(eng::Log::count("Piece: PlayerController.head is not set"), 1);
}

TEST_F(WoodTest, RewardPictureRisesAndGoes) {
    GameObject* g = scene().createObject("Reward");
    auto* r = g->addComponent<TreeReward>();
    step();
    // The height is read after the first step, because the picture sets its own starting place
    // then.
    const float y0 = g->transform().localPosition().y;
    EXPECT_FLOAT_EQ(r->originOff.x, -640.0f);
    EXPECT_FLOAT_EQ(r->originOff.y, 100.0f - 360.0f);
    run(1.0);
    // The picture rises about 300 units a second. The tolerance of 15 allows for a few frames of
    // difference.
    EXPECT_NEAR(g->transform().localPosition().y - y0, 300.0f, 15.0f);
    run(1.1);
    // After 2.1 s in all the picture has run its time and is gone.
    EXPECT_EQ(scene().find("Reward"), nullptr);
}

TEST_F(WoodTest, TreesBetweenViewAndHeroFadeAndAllReturnWhenTheViewIsClear) {
    // This tree stands at z = -24, on the line from the view at z = -10 to the hero at z = -30.
    // The other stands 30 to the side and must keep its full colour.
    TreeParts near = makeTree(1, Vec3(0, 0, -24));
    TreeParts aside = makeTree(1, Vec3(30, 0, 0));
    GameObject* view = scene().createObject("Camera");
    view->transform().setPosition(Vec3(0, 1.0f, -10));
    auto* occ = view->addComponent<OcclusionTree>();
    step(2);
    EXPECT_FLOAT_EQ(near.tree->treeRend->color().w, 0.5f);
    EXPECT_FLOAT_EQ(aside.tree->treeRend->color().w, 1.0f);
    EXPECT_EQ(occ->colliderObject.size(), 1u);
    // The tree is moved out of the line while the view and the hero stay, so the colour can return
    // only because the tree no longer blocks the view.
    near.root->transform().setPosition(Vec3(-40, 0, 0));
    step();
    EXPECT_FLOAT_EQ(near.tree->treeRend->color().w, 1.0f);
    EXPECT_TRUE(occ->colliderObject.empty());
}

TEST_F(WoodTest, SpentLogFliesToThePadItFeedsAndWaitsWithoutOne) {
    GameObject* log = scene().createObject("treeg2");
    log->addComponent<TreeConsume>();
    step();
    // With no pad set, the log waits at the origin instead of flying to some default place.
    EXPECT_EQ(log->transform().position(), Vec3(0.0f));
    GameObject* pad = scene().createObject("Site");
    pad->transform().setPosition(Vec3(10, 0, 0));
    // The pad is set while the log already exists, so the log has to look for it again after its
    // start.
    home->gm->FoundationObj = pad;
    run(2.0);
    EXPECT_NEAR(log->transform().position().x, 10.0f, 0.01f);
}

struct WallCase {
    int level;
    float hp;
};

class WallSegment : public WoodTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallSegment, TakesLevelScaledHitPointsAndBecomesSolidOnArrival) {
    // The level must be saved before the first step, because the segment takes its hit points when
    // it starts.
    PlayeData::SetLevel(GetParam().level);
    GameObject* slot = scene().createObject("Slot");
    // The slot hangs at height 3, so the check for height 0 shows that the segment takes x and z
    // from it but not y.
    slot->transform().setPosition(Vec3(6, 3, 4));
    GameObject* seg = nullptr;
    WallTree* wall = nullptr;
    eng::ParticleSystem* fx = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        seg = scene().createObject("treeg3");
        seg->transform().setPosition(Vec3(0, 1.2f, -3));
        auto* box = seg->addComponent<eng::BoxCollider>(Vec3(1.0f));
        // The collider is off during the flight, so the segment blocks nothing on its way. Arrival
        // must turn it on.
        box->setEnabled(false);
        seg->addComponent<Health>()->type = 5;
        wall = seg->addComponent<WallTree>();
        wall->Tager = &slot->transform();
        fx = scene().createObject("Fx", &seg->transform())->addComponent<eng::ParticleSystem>();
        wall->CompleteEfect = fx;
    }
    step();
    auto* hp = seg->getComponent<Health>();
    EXPECT_FLOAT_EQ(hp->MaxHp, GetParam().hp);
    EXPECT_FLOAT_EQ(hp->Hp, GetParam().hp);
    EXPECT_FALSE(seg->getComponent<eng::BoxCollider>()->enabled());
    // The loop is bounded, so a segment that does not arrive fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 300 && !wall->IsArrive; ++i) step();
    ASSERT_TRUE(wall->IsArrive);
    EXPECT_TRUE(fx->isPlaying()) << "the arrival effect plays";
    EXPECT_NEAR(seg->transform().position().x, 6.0f, 0.1f);
    EXPECT_NEAR(seg->transform().position().y, 0.0f, 0.1f) << "it stands on the ground under the slot";
    EXPECT_TRUE(seg->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(eng::Log::contains("到达"));
}

INSTANTIATE_TEST_SUITE_P(Levels, WallSegment, ::testing::Values(WallCase{1, 220.0f}, WallCase{10, 4000.0f}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

} // namespace
} // namespace hometest
