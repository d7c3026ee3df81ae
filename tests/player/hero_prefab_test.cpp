// The content: the hero prefab with its controller and clips, the weapon, shield and drop
// models, played in a small world.
#include "HeroFixture.h"
#include "content/Content.h"

#include "content/prefabs/player/PlayerPrefabs.h"
#include "content/prefabs/wood/WoodModels.h"
#include "game/wood/Tree.h"
#include "game/player/Arms.h"
#include "game/player/Shield.h"

#include <functional>

using namespace herotest;

namespace {

// Runs the registered player content instead of a hero assembled by the test, so names, child
// order, layers and clip events are checked as the game code meets them.
class PrefabTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        content::registerPlayer(eng::Resources::registry());
    }
    // Stores the new controller in the fixture's hero as well as returning it, so fixture helpers
    // that use hero act on this one. A second call would replace it.
    PlayerController* spawnHero(Vec3 at = Vec3(0)) {
        GameObject* g = scene().instantiate(eng::Resources::load("Player"));
        g->transform().setPosition(at);
        hero = g->getComponent<PlayerController>();
        return hero;
    }
    // A target made of tag, layer and collider, with no tree script: that is enough for the hero
    // to swing at it. The box is 3 high and centred at 1.5, so its foot is at the given point.
    GameObject* tree(Vec3 at) {
        GameObject* g = scene().createObject("Trunk");
        g->setTag("Tree");
        g->setLayer(8);
        g->transform().setPosition(at);
        g->addComponent<eng::BoxCollider>(Vec3(0.5f, 3.0f, 0.5f), Vec3(0, 1.5f, 0));
        return g;
    }
    // Visits the object itself before its children, depth first, so a check covers the root as
    // well as each nested part.
    static void forEach(GameObject& g, const std::function<void(GameObject&)>& f) {
        f(g);
        for (eng::Transform* c : g.transform().children()) forEach(c->gameObject(), f);
    }
};

TEST_F(PrefabTest, EveryResourceTheHeroNeedsExists) {
    for (const char* p : {"Player", "Sylvark/Prop/coin", "Sylvark/Prop/Life", "Sylvark/UI/PlayerHp"})
        EXPECT_TRUE(eng::Resources::exists(p)) << p;
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        GameObject* arms = scene().instantiate(eng::Resources::load("Sylvark/Arms/" + std::to_string(n)));
        ASSERT_NE(arms, nullptr);
        EXPECT_EQ(arms->tag(), "Arms");
        EXPECT_NE(arms->getComponent<Arms>(), nullptr);
        // Stops the test before child(0) is read from an empty model.
        ASSERT_GT(arms->transform().childCount(), 0);
        // The hit volume is expected as the first child, so putting another part ahead of it in a
        // weapon prefab breaks this lookup.
        GameObject& hit = arms->transform().child(0)->gameObject();
        ASSERT_NE(hit.getComponent<eng::BoxCollider>(), nullptr);
        EXPECT_TRUE(hit.getComponent<eng::BoxCollider>()->isTrigger());
        WeaponDamage* wd = hit.getComponent<WeaponDamage>();
        ASSERT_NE(wd, nullptr);
        EXPECT_TRUE(wd->AttackEffect && wd->SkillEffect);
        GameObject* shield = scene().instantiate(eng::Resources::load("Sylvark/Shield/" + std::to_string(n)));
        ASSERT_NE(shield, nullptr);
        EXPECT_EQ(shield->tag(), "Shield");
        EXPECT_NE(shield->getComponent<Shield>(), nullptr);
        // Layers are set per object and a parent's layer says nothing of its children, so each
        // part is checked and a failure names the one that differs.
        forEach(*arms, [](GameObject& g) { EXPECT_EQ(g.layer(), 10) << g.name(); });
        forEach(*shield, [](GameObject& g) { EXPECT_EQ(g.layer(), 10) << g.name(); });
    }
    for (const char* p : {"Sylvark/Prop/coin", "Sylvark/Prop/Life"}) {
        GameObject* g = scene().instantiate(eng::Resources::load(p));
        EXPECT_EQ(g->tag(), "Prop");
        EXPECT_EQ(g->layer(), 10);
    }
}

TEST_F(PrefabTest, TheHeroIsAWoodcutterOnLayerTen) {
    PlayerController* h = spawnHero();
    GameObject& g = h->gameObject();
    EXPECT_EQ(g.tag(), "Player");
    EXPECT_NE(g.getComponent<eng::Rigidbody>(), nullptr);
    EXPECT_NE(g.getComponent<eng::Animator>(), nullptr);
    Health* health = g.getComponent<Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->type, 1.0f);
    EXPECT_FLOAT_EQ(health->Hp, 300.0f);
    // He spawns with 18 logs on his back, each switched off, so he starts out looking
    // empty-handed.
    EXPECT_EQ(h->BackTree.size(), 18u);
    for (auto& log : h->BackTree) EXPECT_FALSE(log->activeSelf());
    for (eng::Transform* t : {h->eay, h->head, h->ConsumeTree, h->Back, h->Positive, h->Arms, h->Shield})
        ASSERT_NE(t, nullptr);
    ASSERT_TRUE(h->WeaponController);
    EXPECT_TRUE(h->WeaponController->isTrigger());
    // The hit volume starts disabled because the swing clip's events switch it on and off; left
    // on, it could touch things while he just stands or walks.
    EXPECT_FALSE(h->WeaponController->enabled());
    EXPECT_FLOAT_EQ(h->WeaponController->gameObject().getComponent<WeaponDamage>()->AttackNum, 25.0f);
    EXPECT_TRUE(h->WeaponController->transform().isChildOf(*h->Arms)) << "the axe is in his hand";
    EXPECT_TRUE(h->CollisionEffect && h->SurroundEffect);
    forEach(g, [](GameObject& o) { EXPECT_EQ(o.layer(), 10) << o.name(); });
    // His own colliders never stop his rays.
    step();
    // The ray starts at his own eye, so a collider of his on a layer the ray sees would be
    // reported here.
    EXPECT_FALSE(h->Look(h->eay));
}

TEST_F(PrefabTest, SwingsAtATreeWithTheClipsEventsAndIdlesOrRunsOtherwise) {
    PlayerController* h = spawnHero();
    step(5);
    eng::Animator* a = h->animator.get();
    EXPECT_EQ(a->currentState(), "Idle");
    eng::Input::instance().injectKey(eng::Key::W, true);
    step(10);
    EXPECT_EQ(a->currentState(), "Run");
    eng::Input::instance().injectKey(eng::Key::W, false);
    step(3);
    EXPECT_EQ(a->currentState(), "Idle");

    // Placed along his current heading, as the walk has already moved him away from the origin.
    tree(h->transform().position() + h->transform().forward() * 1.3f);
    int starts = 0, ends = 0;
    // Swings are counted by edges: off to on is a start, on to off an end. The current state is
    // the first reference, so a volume that was already on would not count as a start.
    bool was = h->WeaponController->enabled();
    for (int i = 0; i < 120; ++i) {  // two seconds: the 1.2 s swing at speed 2.4 lasts 0.5 s
        step();
        const bool on = h->WeaponController->enabled();
        starts += on && !was;
        ends += was && !on;
        was = on;
    }
    EXPECT_EQ(a->currentState(), "Attack");
    // Two seconds hold 2 / 0.5 = 4 swings; one more or less is allowed for the moment he notices
    // the tree and for where the last frame falls.
    EXPECT_GE(starts, 3);
    EXPECT_LE(starts, 5);
    // The last swing may still be open when the loop ends, which leaves one start without its end.
    EXPECT_GE(ends, starts - 1);
    EXPECT_EQ(h->SkillNumber, 0.0f) << "trees do not charge the skill";
}

TEST_F(PrefabTest, TheSkillAndTheDeathHaveTheirStates) {
    PlayerController* h = spawnHero();
    step(2);
    h->isPlay = true;
    h->SkillNumber = 8.5f;  // above the charge that fires it, after a frame's decay
    step(3);
    EXPECT_EQ(h->animator->currentState(), "Skill");
    EXPECT_TRUE(h->SurroundEffect->activeSelf());
    // Called directly instead of waiting for the skill clip to finish, so the death that follows
    // starts from an ended skill.
    h->SkillEnd();
    h->gameObject().getComponent<Health>()->RefreshHp(1000.0f, 0);
    step(3);
    EXPECT_EQ(h->animator->currentState(), "Death");
    // The time scale outlives this scene, so it is set to 1 in case the death froze it; later
    // tests need time to run.
    eng::Time::setTimeScale(1.0f);
}

TEST_F(PrefabTest, SavedWeaponAndShieldModelsAreWornFromTheStart) {
    // The saved values are written before the hero is spawned, because he puts on his equipment
    // during his first frames.
    PlayeData::SetArms(2);
    PlayeData::SetArmsLoop(0);
    PlayeData::SetShield(1);
    PlayeData::SetShieldLoop(3);
    PlayerController* h = spawnHero();
    step(3);
    // The saved loop value 0 has become 1 after the start, and the model worn is the one numbered
    // 1.
    EXPECT_EQ(PlayeData::GetArmsLoop(), 1);
    ASSERT_GE(h->Arms->childCount(), 1);
    // A newly worn model is the last child, whatever else hangs under the hand.
    GameObject& model = h->Arms->child(h->Arms->childCount() - 1)->gameObject();
    EXPECT_EQ(model.name(), "Arms1");
    EXPECT_TRUE(model.getComponent<Arms>()->Isinitialization);
    EXPECT_TRUE(near(model.transform().localPosition(), Vec3(0)));
    ASSERT_TRUE(h->WeaponController);
    EXPECT_EQ(h->WeaponController->transform().parent(), &model.transform()) << "the model's hit volume took over";
    // The worn model brings 125 against the 25 of the built-in axe, so a stale WeaponController
    // would show up here too.
    EXPECT_FLOAT_EQ(h->WeaponController->gameObject().getComponent<WeaponDamage>()->AttackNum, 125.0f);
    EXPECT_EQ(h->Arms->find("Axe"), nullptr) << "the built-in axe is gone";

    ASSERT_EQ(h->Shield->childCount(), 1);
    GameObject& shield = h->Shield->child(0)->gameObject();
    EXPECT_EQ(shield.name(), "Shield3");
    EXPECT_TRUE(near(shield.transform().localEulerAngles(), Vec3(0, 180, 0)));
    // The shield raises the maximum to 500, where the bare hero starts with 300.
    EXPECT_FLOAT_EQ(h->gameObject().getComponent<Health>()->MaxHp, 500.0f);
}

// One row of the parameter table: name becomes the test's suffix, while type and size go to
// buildTree.
struct FelledTree {
    const char* name;
    int type;
    float size;
};

class FelledTreeTest : public PrefabTest, public ::testing::WithParamInterface<FelledTree> {};

// A felled tree sinks wholly out of the way: the hero walks on over the spot where it stood,
// instead of pressing against a stump below his eye, which his target rays never find.
TEST_P(FelledTreeTest, TheHeroWalksOverAFelledTree) {
    PlayerController* h = spawnHero();
    GameObject* root = content::buildTree(scene(), nullptr, GetParam().type, Vec3(0, 0, 2.2f), 0.0f, GetParam().size);
    // The script may sit below the root that buildTree returns, so it is searched for in the
    // children.
    auto* tree = root->getComponentInChildren<Sylvark::Tree>();
    ASSERT_NE(tree, nullptr);
    step(3);
    // Chops are counted straight on the tree, without swings, so the test depends on the felled
    // state alone. The number needed comes from the tree's own rule for its type.
    for (int i = 0; i < Sylvark::Tree::ChopsToFell(GetParam().type); ++i) tree->CountChop();
    step();
    ASSERT_TRUE(tree->IsRefresh) << "felled";
    eng::Input::instance().injectKey(eng::Key::W, true);
    // He starts at z 0 and the trunk stood at 2.2, so 4.5 is clearly beyond it. The loop ends
    // early on success and gives up after 180 frames, or 3 s.
    for (int i = 0; i < 180 && h->transform().position().z < 4.5f; ++i) step();
    eng::Input::instance().injectKey(eng::Key::W, false);
    EXPECT_GE(h->transform().position().z, 4.5f) << "stopped at the felled tree";
}

// Each kind runs in a small and a large size, as a collider left behind may block at one scale and
// not at the other. The names have to be unique and alphanumeric for GoogleTest.
INSTANTIATE_TEST_SUITE_P(Kinds, FelledTreeTest,
                         ::testing::Values(FelledTree{"SmallPine", 1, 0.9f}, FelledTree{"LargePine", 1, 1.15f},
                                           FelledTree{"SmallBroadleaf", 2, 0.9f},
                                           FelledTree{"LargeBroadleaf", 2, 1.15f}),
                         [](const ::testing::TestParamInfo<FelledTree>& i) { return std::string(i.param.name); });

} // namespace
