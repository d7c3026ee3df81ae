// The base economy on the full home scene, from a save with every stage building standing:
// the hero walks (gamepad stick reports only) into each building, its panel opens, and the
// panel's buttons are pressed with pointer clicks; the saved keys are checked after each.
#include "tests/home/HomePilot.h"
#include "tests/home/HomeTestKit.h"

#include "game/building/Blacksmith.h"
#include "game/building/EnclosingWall.h"
#include "game/building/ShopPanel.h"
#include "game/flow/UIManger.h"
#include "game/player/Health.h"
#include "game/wood/LoggingField.h"
#include "game/wood/TreeAds.h"
#include "game/wood/TreeSaplingAds.h"

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <functional>

namespace hometest {
namespace {

using namespace Sylvark;
using eng::GameObject;
using eng::Vec3;

class EconomyScenario : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        LoggingField::WallClock = [] { return LocalDateTime{2026, 12, 24, 9, 0, 0}; };
        // A base with every stage building, the small yard, plenty of logs and gold.
        PlayeData::SetFirstLanding(1);
        PlayeData::SetBuildStage(7);
        PlayeData::SetLoggingYardData(1);
        PlayeData::SetTree(20000);
        PlayeData::SetGold(600);
        PlayeData::SetArmsLoop(1);
        PlayeData::SetShieldLoop(1);
        net->videoAvailable = true;
        net->interstitialReady = true;
    }
    void TearDown() override {
        LoggingField::WallClock = nullptr;
        StoreTest::TearDown();
    }
    void launch() {
        scene().instantiate(eng::Resources::load("Sylvark/Scenes/Home"));
        step();
        gm = GameManger::_instance.get();
        ui = UIManger::_instance.get();
        hero = PlayerController::_instance.get();
    }
    Vec3 heroAt() const { return hero->transform().position(); }
    void stick(eng::Vec2 v) { eng::Input::instance().injectGamepadStick(v); }
    // Steers towards `goal` until within `near` (or `done` holds); false when it takes too long.
    bool walkTo(Vec3 goal, float near, const std::function<bool()>& done = {}, float seconds = 40.0f) {
        HomePilot guard(scene());
        int defending = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            // A home raid comes every 40 s of calm: beat it first (its fight does not count).
            if (defending < 60 * 60 && guard.defend()) {
                ++defending;
                --f;
                step();
                continue;
            }
            if (done && done()) {
                stick(eng::Vec2(0.0f));
                step();
                return true;
            }
            Vec3 d = goal - heroAt();
            d.y = 0.0f;
            if (!done && glm::length(d) <= near) {
                stick(eng::Vec2(0.0f));
                step();
                return true;
            }
            d = glm::normalize(d);
            stick(eng::Vec2(d.x, d.z));
            step();
        }
        stick(eng::Vec2(0.0f));
        return false;
    }
    // Walks along the plaza's street (z = -3) to x = `laneX`, up that lane to the front of
    // `building`, and into it until `done`. Lanes keep clear of the other buildings.
    bool visit(GameObject* building, float frontDistance, const std::function<bool()>& done, float laneX = NAN) {
        const Vec3 at = building->transform().position();
        const Vec3 front = at + Vec3(0, 0, -frontDistance);
        const float lane = std::isnan(laneX) ? front.x : laneX;
        if (!walkTo(Vec3(heroAt().x, 0, -3.0f), 0.6f)) return false;
        if (!walkTo(Vec3(lane, 0, -3.0f), 0.6f)) return false;
        if (!walkTo(Vec3(lane, 0, front.z), 0.6f)) return false;
        if (!walkTo(front, 0.5f)) return false;
        return walkTo(at, 0.1f, done, 8.0f);
    }
    // Back out to the front, down the lane and onto the street.
    void leave(GameObject* building, float frontDistance, float laneX = NAN) {
        const Vec3 front = building->transform().position() + Vec3(0, 0, -frontDistance - 3.0f);
        walkTo(front, 0.5f);
        const float lane = std::isnan(laneX) ? front.x : laneX;
        walkTo(Vec3(lane, 0, front.z), 0.6f);
        walkTo(Vec3(lane, 0, -3.0f), 0.6f);
    }
    // A pointer click at the middle of a button on screen.
    void click(eng::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        eng::ui::UiFrame frame;
        ASSERT_TRUE(eng::ui::UiSystem::frameOf(button->gameObject(), frame)) << button->gameObject().name();
        const eng::Vec2 at = frame.toScreenPoint((frame.rectMin + frame.rectMax) * 0.5f);
        auto& input = eng::Input::instance();
        input.injectPointer(eng::PointerEvent::Type::Down, 0, at);
        step();
        input.injectPointer(eng::PointerEvent::Type::Up, 0, at);
        step();
    }
    eng::ui::Button* buttonNamed(const GameObject& panel, const std::string& name) {
        for (auto* b : panel.getComponentsInChildren<eng::ui::Button>())
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    eng::ui::Button* buttonUnder(const GameObject& panel, const std::string& parent, const std::string& name) {
        for (auto* b : panel.getComponentsInChildren<eng::ui::Button>())
            if (b->gameObject().name() == name && b->transform().parent() &&
                b->transform().parent()->gameObject().name() == parent)
                return b;
        return nullptr;
    }
    static bool shown(const eng::Handle<GameObject>& g) { return g && g->activeInHierarchy(); }

    GameManger* gm = nullptr;
    UIManger* ui = nullptr;
    PlayerController* hero = nullptr;
};

TEST_F(EconomyScenario, EveryBuildingPlayedOnceThroughTheStickAndThePanelButtons) {
    launch();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(hero, nullptr);
    click(buttonNamed(*ui->LoginPanel, "Play"));
    run(2.5);

    // Logging yard: a first start ever is full; walking in collects it all; upgrade for gold.
    GameObject* yard = gm->Architecture[1].get();
    ASSERT_TRUE(yard->activeSelf());
    int logs = PlayeData::GetTree();
    ASSERT_TRUE(visit(yard, 3.2f, [&] { return shown(ui->LoggingFieldTips); })) << "hero at " << heroAt().x << "," << heroAt().z;
    EXPECT_EQ(PlayeData::GetTree(), logs + 120);
    click(buttonNamed(*ui->LoggingFieldTips, "UpBut"));
    EXPECT_EQ(PlayeData::GetLoggingField(), 1);
    EXPECT_EQ(PlayeData::GetGold(), 580);
    leave(yard, 3.2f);
    EXPECT_FALSE(shown(ui->LoggingFieldTips));

    // Keep: the first upgrade for logs opens the small yard's and two tower pads.
    GameObject* keep = gm->Architecture[0].get();
    logs = PlayeData::GetTree();
    ASSERT_TRUE(visit(keep, 4.6f, [&] { return shown(ui->KeepPanel); }));
    EXPECT_TRUE(gm->IsCameraShare);
    click(buttonNamed(*ui->KeepPanel, "But"));
    EXPECT_EQ(PlayeData::GetMainBasel(), 1);
    EXPECT_EQ(PlayeData::GetBuildStage(), 8);
    EXPECT_EQ(PlayeData::GetTree(), logs - 2000);
    EXPECT_TRUE(gm->Foundation[12]->activeSelf());
    EXPECT_TRUE(gm->Foundation[13]->activeSelf());
    EXPECT_FALSE(gm->Foundation[7]->activeSelf());
    step();
    EXPECT_TRUE(keep->transform().find("Keep1")->gameObject().activeSelf()) << "the keep shows its level-1 model";
    leave(keep, 4.6f);
    EXPECT_FALSE(gm->IsCameraShare);

    // Small yard: full at its first start, 600 logs.
    GameObject* small = gm->Architecture[7].get();
    logs = PlayeData::GetTree();
    ASSERT_TRUE(visit(small, 2.4f, [&] { return shown(ui->LoggingFieldTips); }, -17.0f)) << heroAt().x << "," << heroAt().z;
    // A few logs may go to a site whose pad he crosses on the way.
    EXPECT_NEAR(PlayeData::GetTree(), logs + 600, 10);
    click(buttonNamed(*ui->LoggingFieldTips, "AdsBut"));
    net->onRewardedVideoAdRewarded.fire(AdPlacement{"DefaultRewardedVideo", "Yard", 1});
    net->onRewardedVideoAdClosed.fire();  // the world stood still under the video
    EXPECT_EQ(PlayeData::GetMinLoggingField(), 1);
    EXPECT_EQ(PlayeData::GetGold(), 580) << "the video upgrade is free";
    leave(small, 2.4f, -17.0f);

    // Shop: sell half at the customer's rate, in whole coins.
    GameObject* shop = gm->Architecture[2].get();
    ASSERT_TRUE(visit(shop, 3.0f, [&] { return shown(ui->ShopPanelTips); }));
    auto* sp = ui->ShopPanelTips->getComponent<ShopPanel>();
    logs = PlayeData::GetTree();
    const int rate = sp->Proportion;
    click(buttonNamed(*ui->ShopPanelTips, "img_1"));
    const int coins = logs / 2 / rate;
    EXPECT_EQ(PlayeData::GetGold(), 580 + coins);
    EXPECT_EQ(PlayeData::GetTree(), logs - coins * rate);
    EXPECT_FALSE(shown(ui->ShopPanelTips));
    leave(shop, 3.0f);
    // Each purchase costs 20 gold; raid coins picked up on the way may add to it in between.
    int gold = PlayeData::GetGold();

    // Blacksmith: a weapon, struck by the smith, raises the saved level when it appears.
    GameObject* smith = gm->Architecture[3].get();
    ASSERT_TRUE(visit(smith, 3.0f, [&] { return shown(ui->BlacksmithPanelTips); }));
    click(buttonUnder(*ui->BlacksmithPanelTips, "Arms", "Buy"));
    EXPECT_EQ(PlayeData::GetGold(), gold - 20);
    run(2.0);
    EXPECT_EQ(PlayeData::GetArmsLoop(), 2);
    EXPECT_EQ(PlayeData::GetArms(), 1);
    EXPECT_GE(net->count("showInterstitial"), 1) << "model counters 2 + 1";
    net->onInterstitialAdClosed.fire();
    leave(smith, 3.0f);

    // Tower college: an attack level.
    GameObject* college = gm->Architecture[4].get();
    ASSERT_TRUE(visit(college, 2.5f, [&] { return shown(ui->TowerCollegePanel); }, 9.0f));
    gold = PlayeData::GetGold();
    click(buttonUnder(*ui->TowerCollegePanel, "Attack", "Buy"));
    EXPECT_EQ(PlayeData::GetDefenseTowerAttack(), 1);
    EXPECT_EQ(PlayeData::GetGold(), gold - 20);
    leave(college, 2.5f, 9.0f);

    // Hospital: hurt, buy a heart, walk to it where it waits beside the building.
    GameObject* hospital = gm->Architecture[5].get();
    auto* hp = hero->getComponent<Health>();
    ASSERT_NE(hp, nullptr);
    hp->Hp = hp->MaxHp * 0.25f;
    ASSERT_TRUE(visit(hospital, 3.0f, [&] { return shown(ui->HospitalPanel); }, -26.0f));
    const float before = hp->Hp;
    gold = PlayeData::GetGold();
    click(buttonNamed(*ui->HospitalPanel, "BuyHp"));
    EXPECT_EQ(PlayeData::GetGold(), gold - 20);
    run(3.0);
    walkTo(hospital->transform().position() + Vec3(3.2f, 0, -3.2f), 0.2f, [&] { return hp->Hp > before; }, 10.0f);
    // The heart gives a third; resting at home adds a little on the way.
    EXPECT_GE(hp->Hp, std::min(hp->MaxHp, before + hp->MaxHp / 3.0f) - 1.0f);
    walkTo(Vec3(-26.0f, 0, 9.0f), 0.6f);
    walkTo(Vec3(-26.0f, 0, -3.0f), 0.6f);

    // A wall slot across the portal's approach: one log, one segment monsters may attack.
    GameObject* door = gm->Architecture[6].get();
    auto slots = door->getComponentsInChildren<EnclosingWall>();
    ASSERT_FALSE(slots.empty());
    logs = PlayeData::GetTree();
    const Vec3 slotAt = slots[0]->transform().position();
    walkTo(Vec3(slotAt.x, 0, -3.0f), 0.6f);
    walkTo(slotAt, 0.3f, [&] { return static_cast<bool>(slots[0]->Wall); }, 10.0f);
    ASSERT_TRUE(slots[0]->Wall);
    EXPECT_EQ(PlayeData::GetTree(), logs - 1);
    EXPECT_EQ(gm->mAttackTager.back().get(), slots[0]->Wall.get());

    // The sapling: a rewarded video grows the advertised tree.
    auto* sapling = gm->TreeVideoAdsObj->getComponentInChildren<TreeSaplingAds>();
    ASSERT_NE(sapling, nullptr);
    const Vec3 sap = sapling->transform().position();
    walkTo(sap + Vec3(0, 0, -3.0f), 0.5f);
    const int videos = net->count("showRewardedVideo");
    walkTo(sap, 0.1f, [&] { return net->count("showRewardedVideo") > videos; }, 6.0f);
    ASSERT_GT(net->count("showRewardedVideo"), videos);
    net->onRewardedVideoAdRewarded.fire(AdPlacement{"DefaultRewardedVideo", "Tree", 1});
    net->onRewardedVideoAdClosed.fire();
    EXPECT_TRUE(sapling->TreeAds->gameObject().activeSelf());
    EXPECT_FALSE(sapling->gameObject().activeSelf());

    // Keep again: the second upgrade opens the last four tower pads and raises the walls.
    ASSERT_GE(PlayeData::GetTree(), 5000);
    ASSERT_TRUE(visit(keep, 4.6f, [&] { return shown(ui->KeepPanel); }));
    click(buttonNamed(*ui->KeepPanel, "But"));
    EXPECT_EQ(PlayeData::GetMainBasel(), 2);
    EXPECT_EQ(PlayeData::GetEnclosingWallData(), 1);
    for (int i : {7, 8, 9, 10}) EXPECT_TRUE(gm->Foundation[i]->activeSelf()) << i;
    EXPECT_TRUE(gm->LevelWall_2->activeSelf());
    step();
    EXPECT_TRUE(keep->transform().find("Keep2")->gameObject().activeSelf());
}

} // namespace
} // namespace hometest
