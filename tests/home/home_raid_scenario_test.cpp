// A raid on the shipped home scene: a calm after PLAY, one to five skeletons out of the forest at
// the spawn point, the hero beating them through the joystick, the house-ads interstitial
// shown and closed, and the next countdown running.
#include "tests/home/HomePilot.h"
#include "tests/home/HomeTestKit.h"

#include "game/flow/UIManger.h"
#include "game/monsters/BaseBrushMonster.h"
#include "game/player/Health.h"
#include "game/services/ads/HouseAdNetwork.h"

#include "content/prefabs/home/HomeScene.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"

namespace hometest {
namespace {

class HomeRaid : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The real network of the game: house ads, always filled, loading in 0.5 s.
        HouseAdSettings ads;
        ads.loadLatency = 0.5;
        house = std::make_shared<HouseAdNetwork>(ads);
        AdNetwork::install(house);
        // A returning player with a forged axe and shield and the keep built: a raid does not
        // overwhelm him, and the install's first minutes without interstitials are long past.
        Sylvark::PlayeData::SetFirstLanding(1);
        Sylvark::PlayeData::SetBuildStage(1);
        eng::Prefs::instance().setInt(HouseAdNetwork::kInstallPlayKey, 600);
        Sylvark::PlayeData::SetArms(4);
        Sylvark::PlayeData::SetShield(4);
    }
    // Builds the home scene and presses PLAY on the login panel.
    void launch() {
        eng::Prefab home = eng::Resources::load(content::home::kPath);
        ASSERT_TRUE(home);
        ASSERT_NE(scene().instantiate(home), nullptr);
        step();
        raids = scene().findObjectOfType<Sylvark::BaseBrushMonster>();
        ASSERT_NE(raids, nullptr) << "the home scene carries the raider";
        ASSERT_NE(raids->EnemyParent, nullptr);
        gm = Sylvark::GameManger::_instance.get();
        ASSERT_NE(gm, nullptr);
        auto* ui = Sylvark::UIManger::_instance.get();
        ASSERT_TRUE(ui && ui->LoginPanel);
        auto* play = ui->LoginPanel->getComponentInChildren<eng::ui::Button>();
        ASSERT_NE(play, nullptr);
        play->click();
        run(2.5);  // the camera's login swing
    }
    // The player walks the hero at the nearest raider (he swings on his own at whatever is in
    // front of him) until none is left; false if that takes longer than `limit` seconds.
    bool beatTheRaid(double limit) {
        HomePilot pilot(scene());
        for (double t = 0; t < limit; t += 1.0 / 60.0) {
            if (!pilot.defend()) {
                eng::Input::instance().injectGamepadStick(eng::Vec2(0));
                return true;
            }
            step();
        }
        return false;
    }

    std::shared_ptr<HouseAdNetwork> house;
    Sylvark::BaseBrushMonster* raids = nullptr;
    Sylvark::GameManger* gm = nullptr;
};

TEST_F(HomeRaid, ARaidComesAfterTheCalmIsBeatenAndAnsweredWithTheInterstitial) {
    launch();
    ASSERT_TRUE(Sylvark::BaseBrushMonster::IsBrush) << "the hero starts at home";
    auto* hero = Sylvark::PlayerController::_instance.get();
    ASSERT_NE(hero, nullptr);
    Sylvark::Health* heroHp = hero->getComponent<Sylvark::Health>();

    // The countdown started with PLAY; 2.5 s of it are gone.
    run(Sylvark::BaseBrushMonster::kBrushTime - 3.0);
    EXPECT_TRUE(gm->mEnemyList.empty()) << "no raid before the calm is over";
    run(1.0);
    const int raiders = static_cast<int>(gm->mEnemyList.size());
    ASSERT_GE(raiders, 1);
    ASSERT_LE(raiders, 5);
    EXPECT_EQ(static_cast<int>(raids->EnemyParent->children().size()), raiders);
    EXPECT_TRUE(Sylvark::BaseBrushMonster::IsBaseBrushMonster);
    for (auto& r : gm->mEnemyList) {
        const std::string& name = r->name();
        EXPECT_TRUE(name == "kulou1" || name == "kulou2") << name << ": raids are melee and long-range skeletons";
    }
    EXPECT_EQ(house->overlay(), HouseAdNetwork::Overlay::None);

    ASSERT_TRUE(beatTheRaid(90.0)) << raiders << " raiders, " << gm->mEnemyList.size() << " left";
    EXPECT_GT(heroHp->Hp, 0.0f) << "the hero survived";
    step(2);
    EXPECT_EQ(house->overlay(), HouseAdNetwork::Overlay::Interstitial) << "the beaten raid is answered with an interstitial";
    EXPECT_EQ(eng::Log::count("基地怪物死亡插屏"), 1);
    EXPECT_FALSE(Sylvark::BaseBrushMonster::IsBaseBrushMonster);
    EXPECT_EQ(analytics->count("event 插屏 展示=1"), 1);

    house->pressClose();  // the player closes it
    step(2);
    EXPECT_EQ(house->overlay(), HouseAdNetwork::Overlay::None);

    // The next countdown runs from the last raider's death, held while the ad was up.
    run(5.0);
    EXPECT_LT(raids->BrushTime, Sylvark::BaseBrushMonster::kBrushTime - 4.0f);
    EXPECT_GT(raids->BrushTime, Sylvark::BaseBrushMonster::kBrushTime - 7.0f);
    run(raids->BrushTime - 0.5);
    EXPECT_TRUE(gm->mEnemyList.empty());
    run(1.0);
    EXPECT_FALSE(gm->mEnemyList.empty()) << "the next raid";
    EXPECT_EQ(eng::Log::count("基地怪物死亡插屏"), 1) << "no interstitial while it lives";
}

} // namespace
} // namespace hometest
