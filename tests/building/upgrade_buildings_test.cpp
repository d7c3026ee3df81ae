// The upgrade buildings and the walls: the blacksmith (prices, the order struck by the smith,
// the forged model raising the saved level at creation, the model counters and their
// interstitial), the hospital (price, capped heal, pickups), the tower college (prices, saved
// levels, the one-frame animation bool) and the wall slots and enclosing walls.
#include "tests/home/MiniHome.h"
#include "tests/home/Touch.h"

#include "game/building/Blacksmith.h"
#include "game/building/BlacksmithPanel.h"
#include "game/building/BlacksmithPeople.h"
#include "game/building/EnclosingWall.h"
#include "game/building/Hospital.h"
#include "game/building/HospitalHp.h"
#include "game/building/HospitalPanel.h"
#include "game/building/LevelEnclosingWall.h"
#include "game/building/TowerCollege.h"
#include "game/building/TowerCollegePanel.h"
#include "game/defence/Tower.h"
#include "game/flow/UIManger.h"
#include "game/player/Arms.h"
#include "game/player/Health.h"
#include "game/player/WeaponDamage.h"
#include "game/wood/WallTree.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace hometest {
namespace {

using namespace Sylvark;
using eng::GameObject;
using eng::Vec3;

// Runs the blacksmith, hospital, tower college and walls from purchase to result on one shared
// home scene. In the first three, a panel handler takes the gold and the building acts on the
// purchase in a later frame, so the tests step between buying and checking. The blacksmith has a
// further stage: the order waits until the hammer strikes, which the tests trigger by calling
// TAttack. Wall slots have no panel and react to the hero walking in. UpgradeTest clears the
// static purchase flags, and the derived fixtures register the prefabs and wire the objects their
// building needs.
class UpgradeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        PlayeData::SetFirstLanding(1);
        // Both flags are static and carry a purchase from a panel to its building. One left set by
        // an earlier test would make the building act here without a purchase.
        HospitalPanel::IsAddHp = false;
        TowerCollegePanel::IsUpTowerCollege = false;
        home.emplace(scene());
        ui = home->ui;
    }
    // Keeps the saved gold and the user's gold equal, since the tests check both after a purchase.
    void setGold(int n) {
        PlayeData::SetGold(n);
        home->user->GoldNum = n;
    }
    template <class T> T* add(GameObject* parent, const char* name) {
        return scene().createObject(name, &parent->transform())->addComponent<T>();
    }
    int countNamed(const std::string& name) {
        int n = 0;
        for (auto& g : scene().objects()) n += g->name() == name && !g->destroyed();
        return n;
    }
    std::optional<MiniHome> home;
    UIManger* ui = nullptr;
};

struct PriceCase {
    const char* name;
    int level, price;
};
class UpgradePrices : public ::testing::TestWithParam<PriceCase> {};

// The three prices follow 20 * (level + 1): level 0 costs 20, level 3 costs 80 and level 10 costs
// 220.
TEST_P(UpgradePrices, BlacksmithHospitalAndCollegeChargeTwentyMoreEachLevel) {
    EXPECT_EQ(BlacksmithPanel::Price(GetParam().level), GetParam().price);
    EXPECT_EQ(HospitalPanel::Price(GetParam().level), GetParam().price);
    EXPECT_EQ(TowerCollegePanel::Price(GetParam().level), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(Table, UpgradePrices,
                         ::testing::Values(PriceCase{"level_0", 0, 20}, PriceCase{"level_1", 1, 40},
                                           PriceCase{"level_3", 3, 80}, PriceCase{"level_10", 10, 220}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- blacksmith -----------------------------------------------------------------------------

class SmithTest : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        // Weapon models: a trigger root tagged "Arms" with the hit volume as its first child.
        for (int n = 1; n <= 5; ++n) {
            // The paths end in 1 to 5, the same range the saved model counters run through, so any
            // counter value finds a prefab.
            eng::Resources::registry().registerPrefab("Sylvark/Arms/" + std::to_string(n), [](eng::Scene& s) {
                GameObject* g = s.createObject("ArmsModel");
                g->setTag("Arms");
                g->addComponent<eng::BoxCollider>(Vec3(0.5f))->setTrigger(true);
                g->addComponent<Arms>();
                GameObject* hit = s.createObject("Hit", &g->transform());
                hit->addComponent<eng::BoxCollider>(Vec3(0.5f))->setTrigger(true);
                hit->addComponent<WeaponDamage>();
                return g;
            });
            eng::Resources::registry().registerPrefab("Sylvark/Shield/" + std::to_string(n),
                                           [](eng::Scene& s) { return s.createObject("ShieldModel"); });
        }
        eng::Scene::BuildScope build(scene());
        GameObject* p = scene().createObject("BlacksmithPanelTips", &ui->transform());
        panel = p->addComponent<BlacksmithPanel>();
        panel->ArmsBut = add<eng::ui::Button>(p, "ArmsBut");
        panel->ShieldBut = add<eng::ui::Button>(p, "ShieldBut");
        panel->ArmsTxt = add<eng::ui::Text>(p, "ArmsTxt");
        ui->BlacksmithPanelTips = p;
        GameObject* b = scene().createObject("Blacksmith");
        b->transform().setPosition(Vec3(20, 0, 0));
        smith = b->addComponent<Blacksmith>();
        smith->BirthPos = &scene().createObject("BirthPos", &b->transform())->transform();
        GameObject* out = scene().createObject("OutendPos", &b->transform());
        out->transform().setLocalPosition(Vec3(0, 0, -4));
        smith->OutendPos = &out->transform();
        GameObject* man = scene().createObject("Smith", &b->transform());
        // Built once and shared by the tests in this process. It has the Attack bool and an idle
        // state but no strike event, which is why the tests call TAttack themselves.
        static const eng::ControllerPtr ctl = [] {
            auto c = std::make_shared<eng::AnimatorController>("Smith");
            c->addBool("Attack");
            c->addState("Idle", std::make_shared<eng::AnimationClip>("idle", 1.0f, true));
            return c;
        }();
        smith->animator = man->addComponent<eng::Animator>(ctl);
        people = man->addComponent<BlacksmithPeople>();
        people->IronEffect = scene().createObject("Sparks", &man->transform());
        people->IronEffect->setActive(false);
        home->gm->ArmsParent = &scene().createObject("ArmsParent")->transform();
        home->gm->ShieldParent = &scene().createObject("ShieldParent")->transform();
        // Fixes the starting point of the model counters. The expected values later on, and the
        // sum that decides about the interstitial, count from 1.
        PlayeData::SetArmsLoop(1);
        PlayeData::SetShieldLoop(1);
    }
    bool hammering() const { return smith->animator->getBool("Attack"); }
    BlacksmithPanel* panel = nullptr;
    Blacksmith* smith = nullptr;
    BlacksmithPeople* people = nullptr;
};

TEST_F(SmithTest, APurchaseSetsTheSmithHammeringAndTheStrikeForgesAModelThatRaisesTheLevelAtOnce) {
    step();
    setGold(20);
    step();
    EXPECT_TRUE(panel->ArmsBut->interactable);
    EXPECT_EQ(panel->ArmsTxt->text, "20");
    // Has to be set before the strike, because the forging, not the payment, is what asks for the
    // interstitial.
    net->interstitialReady = true;
    panel->OnArms();
    EXPECT_EQ(PlayeData::GetGold(), 0) << "exactly the price leaves nothing";
    EXPECT_EQ(PlayeData::GetArms(), 0) << "paying does not raise the level";
    step();
    EXPECT_TRUE(hammering());
    EXPECT_EQ(smith->AttackId, 1);
    people->TAttack();  // the hammer's strike event
    EXPECT_FALSE(hammering());
    EXPECT_TRUE(people->IronEffect->activeSelf());
    ASSERT_TRUE(smith->ArmsObj);
    EXPECT_EQ(PlayeData::GetArmsLoop(), 2);
    EXPECT_EQ(net->count("showInterstitial"), 1) << "2 + 1 is a multiple of three";
    net->onInterstitialAdClosed.fire();  // the world stood still under it
    step();
    EXPECT_EQ(PlayeData::GetArms(), 1) << "the new model raises the saved level when it is created";
    auto* arms = smith->ArmsObj->getComponent<Arms>();
    // The smith hands the new model its destination, so it must match the OutendPos of this
    // building and not a default.
    EXPECT_EQ(arms->endPos, smith->OutendPos->position());
    EXPECT_FLOAT_EQ(arms->AttackNumber, 75.0f);
    run(1.2);
    EXPECT_FALSE(people->IronEffect->activeSelf()) << "the sparks die down";
}

TEST_F(SmithTest, BelowThePriceNothingIsOrdered) {
    step();
    setGold(19);
    step();
    EXPECT_FALSE(panel->ArmsBut->interactable);
    // Both handlers are called although the price is one coin out of reach. Neither may take gold
    // or leave an order, so the smith stays idle in the next frame.
    panel->OnArms();
    panel->OnShield();
    step();
    EXPECT_FALSE(hammering());
    EXPECT_EQ(PlayeData::GetGold(), 19);
}

TEST_F(SmithTest, OrdersPlacedBeforeAStrikeAreEachForgedInTurn) {
    step();
    setGold(200);
    // Three orders at 20 each bring 200 down to 140. Paying does not raise a level, so the second
    // weapon costs the same as the first.
    panel->OnArms();
    panel->OnShield();
    panel->OnArms();  // still priced at level 0: the level rises only with the model
    EXPECT_EQ(PlayeData::GetGold(), 140);
    step();
    EXPECT_EQ(smith->pendingOrders(), 3) << "one on the anvil, two waiting";
    // One strike finishes one order, and the step after it lets the smith take up the next. The
    // count therefore falls 3, 1, 0 at the points checked, with two strikes before the middle one.
    people->TAttack();
    step();
    people->TAttack();
    step();
    EXPECT_EQ(smith->pendingOrders(), 1);
    people->TAttack();
    step();
    EXPECT_EQ(smith->pendingOrders(), 0);
    // Two weapons move the counter from 1 to 3 and one shield moves its own from 1 to 2, so
    // weapons and shields are counted apart.
    EXPECT_EQ(PlayeData::GetArmsLoop(), 3);
    EXPECT_EQ(PlayeData::GetShieldLoop(), 2);
    EXPECT_EQ(PlayeData::GetArms(), 2) << "each forged weapon raised the level";
    people->TAttack();
    step();
    EXPECT_EQ(PlayeData::GetArmsLoop(), 3) << "a swing without an order forges nothing";
}

TEST_F(SmithTest, TheWeaponModelCounterCyclesFromFiveBackToOne) {
    PlayeData::SetArmsLoop(5);
    step();
    // Calls the forging directly, without an order or a strike. The counter has to wrap to 1, as
    // no model is registered beyond 5.
    smith->LoadArms();
    EXPECT_EQ(PlayeData::GetArmsLoop(), 1);
}

// --- hospital -------------------------------------------------------------------------------

struct HealCase {
    const char* name;
    float hp, maxHp, after;
};
class HospitalHeal : public ::testing::TestWithParam<HealCase> {};

// The gain is a third of MaxHp, not of the missing or current health: 100 of 300 becomes 200 and
// 10 of 900 becomes 310. At 250 of 300 the sum would be 350, so it is cut to 300.
TEST_P(HospitalHeal, HealsAThirdOfTheMaximumNeverAboveIt) {
    // Heal needs nothing but a Health component, so a bare world is enough and no home scene is
    // built.
    eng::test::TestWorld world;
    GameObject* g = world.create("hero");
    auto* hp = g->addComponent<Health>();
    hp->Hp = GetParam().hp;
    hp->MaxHp = GetParam().maxHp;
    HospitalHp::Heal(*hp);
    EXPECT_FLOAT_EQ(hp->Hp, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, HospitalHeal,
                         ::testing::Values(HealCase{"near_full", 250, 300, 300}, HealCase{"low", 100, 300, 200},
                                           HealCase{"full", 300, 300, 300}, HealCase{"high_max", 10, 900, 310}),
                         [](const auto& info) { return std::string(info.param.name); });

// Adds health to the hero and a hospital with separate birth and end points, so that the drift of
// a pickup can be measured. The registered pickup carries a trigger sphere, which lets the hero
// touch it without being stopped.
class HospitalTest : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        eng::Resources::registry().registerPrefab("Sylvark/Prop/HospitalHp", [](eng::Scene& s) {
            GameObject* g = s.createObject("HospitalHp");
            g->addComponent<eng::SphereCollider>(0.6f)->setTrigger(true);
            g->addComponent<HospitalHp>();
            return g;
        });
        eng::Scene::BuildScope build(scene());
        heroHp = home->heroObj->addComponent<Health>();
        heroHp->type = 1;
        GameObject* p = scene().createObject("HospitalPanel", &ui->transform());
        panel = p->addComponent<HospitalPanel>();
        panel->BuyHp = add<eng::ui::Button>(p, "BuyHp");
        panel->Gold = add<eng::ui::Text>(p, "Gold");
        ui->HospitalPanel = p;
        GameObject* b = scene().createObject("Hospital");
        b->transform().setPosition(Vec3(-20, 0, 0));
        hospital = b->addComponent<Hospital>();
        GameObject* birth = scene().createObject("BirthPos", &b->transform());
        // With the hospital at x = -20, the pickup starts at (-20, 1, -2) and is expected to end
        // at (-17, 1, -3).
        birth->transform().setLocalPosition(Vec3(0, 1, -2));
        hospital->BirthPos = &birth->transform();
        GameObject* out = scene().createObject("OutendPos", &b->transform());
        out->transform().setLocalPosition(Vec3(3, 1, -3));
        hospital->OutendPos = &out->transform();
    }
    void setHp(float hp, float max) {
        heroHp->Hp = hp;
        heroHp->MaxHp = max;
    }
    // Finds a live pickup by name, or returns null. Destroyed objects may still be in the scene's
    // list, so they are skipped; otherwise a used pickup would be reported as present.
    eng::GameObject* pickup() {
        for (auto& g : scene().objects())
            if (g->name() == "HospitalHp" && !g->destroyed()) return g.get();
        return nullptr;
    }
    Health* heroHp = nullptr;
    HospitalPanel* panel = nullptr;
    Hospital* hospital = nullptr;
};

TEST_F(HospitalTest, APurchaseMakesAPickupThatDriftsBesideTheHospitalAndHealsOnTouch) {
    step();
    setHp(100, 300);
    // The hospital's price follows the saved shield level: level 3 gives 20 * 4 = 80, which leaves
    // 20 of the 100 gold.
    PlayeData::SetShield(3);
    setGold(100);
    step();
    EXPECT_EQ(panel->Gold->text, "80");
    EXPECT_TRUE(panel->BuyHp->interactable);
    panel->OnBuyHp();
    EXPECT_EQ(PlayeData::GetGold(), 20);
    step();
    ASSERT_NE(pickup(), nullptr);
    // The hospital clears the flag when it makes the pickup. Were it left set, the next frame
    // would make another for the same payment.
    EXPECT_FALSE(HospitalPanel::IsAddHp);
    run(4.0);
    EXPECT_LT(eng::distance(pickup()->transform().position(), hospital->OutendPos->position()), 0.05f);
    // The end point is one unit above the ground, so the same height is taken off to place the
    // hero on the floor beneath it, within reach of the trigger.
    home->moveHero(hospital->OutendPos->position() - Vec3(0, 1, 0));
    step(2);
    EXPECT_FLOAT_EQ(heroHp->Hp, 200.0f);
    run(0.6);
    EXPECT_EQ(pickup(), nullptr) << "gone half a second after the touch";
    EXPECT_FLOAT_EQ(heroHp->Hp, 200.0f) << "one touch, one heal";
}

TEST_F(HospitalTest, AtFullHealthTheBuyButtonIsOffAndAPickupLeavesHealthAtTheMaximum) {
    step();
    setHp(300, 300);
    setGold(100);
    step();
    EXPECT_TRUE(HospitalPanel::IsBuy);
    // Gold and health are separate conditions: IsBuy is true with 100 gold, yet the button stays
    // off because there is nothing to heal.
    EXPECT_FALSE(panel->BuyHp->interactable);
    // Makes a pickup directly, as the button is off, and the hero is then moved to where it
    // appears. A third of 300 on top of full health must still give 300.
    hospital->LoadHP();
    home->moveHero(hospital->BirthPos->position() - Vec3(0, 1, 0));
    step(2);
    EXPECT_FLOAT_EQ(heroHp->Hp, 300.0f);
}

// --- tower college ----------------------------------------------------------------------------

class CollegeTest : public UpgradeTest {
protected:
    // Wires the attack and health labels but just the attack button, so the health upgrade is
    // tested through its handler. The animator has the single bool UpLeve, which up() reads.
    void SetUp() override {
        UpgradeTest::SetUp();
        eng::Scene::BuildScope build(scene());
        GameObject* p = scene().createObject("TowerCollegePanel", &ui->transform());
        panel = p->addComponent<TowerCollegePanel>();
        panel->AttackBut = add<eng::ui::Button>(p, "AttackBut");
        panel->AttackTxt = add<eng::ui::Text>(p, "AttackTxt");
        panel->AttackGoldTxt = add<eng::ui::Text>(p, "AttackGoldTxt");
        panel->HpTxt = add<eng::ui::Text>(p, "HpTxt");
        ui->TowerCollegePanel = p;
        GameObject* b = scene().createObject("TowerCollege");
        college = b->addComponent<TowerCollege>();
        static const eng::ControllerPtr ctl = [] {
            auto c = std::make_shared<eng::AnimatorController>("College");
            c->addBool("UpLeve");
            c->addState("Idle", std::make_shared<eng::AnimationClip>("idle", 1.0f, true));
            return c;
        }();
        college->animator = b->addComponent<eng::Animator>(ctl);
    }
    bool up() const { return college->animator->getBool("UpLeve"); }
    TowerCollegePanel* panel = nullptr;
    TowerCollege* college = nullptr;
};

TEST_F(CollegeTest, PurchasesRaiseTheSavedTowerLevelsAndPriceAndFlashTheAnimationForAFrame) {
    step();
    setGold(1000);
    step();
    // The labels show the saved level plus one, so a level of 0 reads "1", while the price is
    // taken from the saved level itself.
    EXPECT_EQ(panel->AttackTxt->text, "1");
    EXPECT_EQ(panel->HpTxt->text, "1");
    EXPECT_EQ(panel->AttackGoldTxt->text, "20");
    panel->OnAttack();
    step();
    EXPECT_TRUE(up());
    // Bought while the bool is still true from the frame before. The building must set it again
    // for this purchase instead of clearing it, and the next frame without one clears it.
    panel->OnAttack();
    step();
    EXPECT_TRUE(up()) << "a purchase in each of two frames: true in both";
    step();
    EXPECT_FALSE(up());
    panel->OnAttack();
    panel->OnHp();
    step();
    EXPECT_EQ(PlayeData::GetDefenseTowerAttack(), 3);
    EXPECT_EQ(PlayeData::GetDefenseTowerHP(), 1);
    EXPECT_EQ(panel->AttackGoldTxt->text, "80");
    // Attack and health are priced on their own levels: three attack upgrades cost 20, 40 and 60,
    // and the first health upgrade costs 20 again. The next attack price is therefore 80.
    EXPECT_EQ(PlayeData::GetGold(), 1000 - 20 - 40 - 60 - 20);
    EXPECT_EQ(home->user->GoldNum(), PlayeData::GetGold());
}

TEST_F(CollegeTest, TowersTakeTheBoughtLevelsHealthOnlyForTowersBuiltAfterwards) {
    PlayeData::SetLevel(1);
    step();
    setGold(1000);
    // Makes a tower whose Health is in place before the Tower component is added. The step after
    // each call lets the tower set its maximum health from the levels saved at that time.
    auto tower = [&] {
        GameObject* g = scene().createObject("Bartizan");
        g->addComponent<Health>()->type = 3;
        return g->addComponent<Tower>();
    };
    Tower* before = tower();
    step();
    const float baseHp = before->getComponent<Health>()->MaxHp;
    for (int i = 0; i < 3; ++i) panel->OnAttack();
    panel->OnHp();
    panel->OnHp();
    Tower* after = tower();
    step();
    EXPECT_FLOAT_EQ(before->getComponent<Health>()->MaxHp, baseHp) << "a standing tower keeps its health";
    // Two health levels are worth 700 each on top of what the earlier tower got. The attack
    // purchases in between add nothing to health.
    EXPECT_FLOAT_EQ(after->getComponent<Health>()->MaxHp, baseHp + 2 * 700.0f);
    // Damage is worked out from the levels passed in, with no tower object involved, so it does
    // not depend on when a tower was built: 10 + 4 + 18 = 32.
    EXPECT_FLOAT_EQ(Tower::ShotDamage(0, PlayeData::GetLevel(), PlayeData::GetDefenseTowerAttack()), 10.0f + 4.0f + 18.0f);
}

TEST_F(CollegeTest, BelowThePriceNothingChanges) {
    step();
    setGold(19);
    step();
    EXPECT_FALSE(panel->AttackBut->interactable);
    // The handler is called past its disabled button. Gold, saved level and animation must all
    // stay as they were, since a purchase flag alone would already start the animation.
    panel->OnAttack();
    step();
    EXPECT_FALSE(up());
    EXPECT_EQ(PlayeData::GetDefenseTowerAttack(), 0);
    EXPECT_EQ(PlayeData::GetGold(), 19);
}

// --- walls ----------------------------------------------------------------------------------

class WallTest : public UpgradeTest {
protected:
    // Registers a wall segment with its own health and sets up one slot at (5, 0, 5). The slot's
    // box is a trigger, so the hero can walk into it and out again.
    void SetUp() override {
        UpgradeTest::SetUp();
        eng::Resources::registry().registerPrefab("Sylvark/Tree/treeg3", [](eng::Scene& s) {
            GameObject* g = s.createObject("treeg3");
            g->setTag("wallOne");
            g->addComponent<eng::BoxCollider>(Vec3(1.0f, 2.0f, 0.5f), Vec3(0, 1, 0))->setEnabled(false);
            g->addComponent<Health>()->type = 5;
            g->addComponent<WallTree>();
            return g;
        });
        eng::Scene::BuildScope build(scene());
        GameObject* row = scene().createObject("WallSlots");
        GameObject* g = scene().createObject("EnclosingWall", &row->transform());
        g->transform().setPosition(Vec3(5, 0, 5));
        g->addComponent<eng::BoxCollider>(Vec3(1.0f, 1.6f, 1.0f), Vec3(0, 0.8f, 0))->setTrigger(true);
        slot = g->addComponent<EnclosingWall>();
    }
    // One complete visit: in, then far away. The slot reacts to entering, so without the way out a
    // second call would not count as a new entry.
    void enter() {
        home->moveHero(Vec3(5, 0, 5));
        step(2);
        home->moveHero(Vec3(5, 0, -30));
        step(2);
    }
    // Compares addresses and does not look into g, so the tests can also ask about a segment that
    // has already been destroyed.
    bool inAttackList(GameObject* g) const {
        for (auto& t : home->gm->mAttackTager)
            if (t.get() == g) return true;
        return false;
    }
    EnclosingWall* slot = nullptr;
};

TEST_F(WallTest, ASegmentCostsOneLogTakesHitsFallsAndCanBeRebuilt) {
    PlayeData::SetTree(0);
    step();
    // Every entry flips IsWall, whether or not there is a log to pay with. A segment is built only
    // when the slot turns from free to marked and a log is at hand.
    enter();
    EXPECT_TRUE(slot->IsWall) << "no logs: the slot is marked all the same";
    EXPECT_FALSE(slot->Wall);
    enter();
    EXPECT_FALSE(slot->IsWall) << "the next entry frees it";
    PlayeData::SetTree(3);
    home->user->TreeNum = 3;
    enter();
    ASSERT_TRUE(slot->Wall);
    EXPECT_EQ(PlayeData::GetTree(), 2);
    EXPECT_EQ(home->user->TreeNum(), 2);
    GameObject* seg = slot->Wall.get();
    EXPECT_TRUE(inAttackList(seg));
    run(1.0);
    auto* wt = seg->getComponent<WallTree>();
    EXPECT_TRUE(wt->IsArrive);
    auto* hp = seg->getComponent<Health>();
    EXPECT_FLOAT_EQ(hp->MaxHp, 220.0f) << "level 1";
    // 500 points of damage are more than the 220 the segment has, so a single hit brings it down.
    // It then has to leave the attack list as well, or attackers would keep a target that is gone.
    hp->RefreshHp(500.0f, 0);
    step(2);
    EXPECT_FALSE(slot->Wall) << "destroyed";
    EXPECT_FALSE(inAttackList(seg));
    // The fall of the segment leaves the slot marked, so this entry merely frees it. Rebuilding
    // takes one more entry, and that is the one that costs the log (2 to 1).
    enter();
    EXPECT_FALSE(slot->IsWall);
    EXPECT_EQ(PlayeData::GetTree(), 2) << "freeing costs nothing";
    enter();
    EXPECT_TRUE(slot->Wall) << "rebuilt";
    EXPECT_EQ(PlayeData::GetTree(), 1);
}

TEST_F(WallTest, DuringALevelRunTheLogComesFromTheLevelCountAndAWinClearsTheSlot) {
    PlayeData::SetTree(10);
    step();
    home->gm->IsCopy = true;
    // One log in the level count is just enough for a segment. The 10 stored logs must stay
    // untouched, which shows where the payment came from.
    home->gm->CopyTreeNum = 1;
    enter();
    EXPECT_TRUE(slot->Wall);
    EXPECT_EQ(home->gm->CopyTreeNum, 0);
    EXPECT_EQ(PlayeData::GetTree(), 10);
    // The win destroys the slot, so a handle is used to ask whether it still exists; the raw
    // pointer could not answer that.
    eng::Handle<EnclosingWall> h(slot);
    home->gm->IsWin = true;
    step(2);
    EXPECT_FALSE(h);
}

TEST_F(WallTest, TheEnclosingWallsRiseOnlyWhileTheFlagIsUnset) {
    static const eng::ControllerPtr ctl = [] {
        auto c = std::make_shared<eng::AnimatorController>("Rise");
        c->addState("Rise", std::make_shared<eng::AnimationClip>("rise", 2.0f, false));
        return c;
    }();
    for (int flag : {0, 1}) {
        // The flag has to be stored before the walls are created, because they read it when they
        // start. Each pass builds a new set of walls for its value.
        PlayeData::SetEnclosingWallData(flag);
        GameObject* walls = scene().createObject("LevelWall_2");
        auto* own = walls->addComponent<eng::Animator>(ctl);
        GameObject* part = scene().createObject("Wall", &walls->transform());
        auto* partAnim = part->addComponent<eng::Animator>(ctl);
        // The part is listed in Wall because it has an animator of its own next to the one on the
        // root, and both must follow the flag.
        walls->addComponent<LevelEnclosingWall>()->Wall.push_back(part);
        step();
        // With 0 both animators stay on and play the rise. With 1 they are switched off, so walls
        // that have already risen do not rise again.
        EXPECT_EQ(own->enabled(), flag == 0) << flag;
        EXPECT_EQ(partAnim->enabled(), flag == 0) << flag;
    }
}

} // namespace
} // namespace hometest
