// The HUD's counters and level bar, the guide pages and the self-hiding tip.
#include "tests/home/MiniHome.h"

#include "game/flow/GuidePanel.h"
#include "game/flow/UiGamesDelay.h"
#include "game/flow/UiMain.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hometest {
namespace {

using eng::GameObject;
using namespace Sylvark;

// Builds a home scene with a hand-wired HUD and reads the widgets back as text, fill amounts and
// active flags. SetUp stores gold and logs before MiniHome is created, then fills the UiMain
// fields that the checks read. The tests change saved data, the user's counts or the game
// manager's state and run frames before looking. Gold set through the user shows without a frame,
// while the log counter and the level bar are checked after a step.
class HudTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        PlayeData::SetFirstLanding(1);  // a later launch: no first-launch gold
        PlayeData::SetGold(35);
        PlayeData::SetTree(12);
        home.emplace(scene());
        eng::Scene::BuildScope b(scene());
        GameObject* hud = scene().createObject("Hud");
        main = hud->addComponent<UiMain>();
        main->textGoldCount = scene().createObject("Gold", &hud->transform())->addComponent<eng::ui::Text>();
        main->textTreeCount = scene().createObject("Logs", &hud->transform())->addComponent<eng::ui::Text>();
        GameObject* bar = scene().createObject("LevelProgress", &hud->transform());
        main->LevelProgress = bar;
        main->bar = scene().createObject("Fill", &bar->transform())->addComponent<eng::ui::Image>();
        main->leveltxt = scene().createObject("Level", &bar->transform())->addComponent<eng::ui::Text>();
    }
    void TearDown() override {
        // MiniHome was built on the fixture's scene, so it goes before the base class tears down.
        home.reset();
        StoreTest::TearDown();
    }
    std::optional<MiniHome> home;
    UiMain* main = nullptr;
};

TEST_F(HudTest, CountersFollowTheGoldMessagesAndTheStoredLogs) {
    step();
    EXPECT_EQ(main->textGoldCount->text, "35");
    EXPECT_EQ(main->textTreeCount->text, "12");
    home->user->GoldNum = 90;
    EXPECT_EQ(main->textGoldCount->text, "90") << "at once, through the message";
    PlayeData::SetTree(13);
    step();
    EXPECT_EQ(main->textTreeCount->text, "13");
    // From here the log label reads CopyTreeNum (4) instead of the stored 13.
    home->gm->IsCopy = true;
    home->gm->CopyTreeNum = 4;
    step();
    EXPECT_EQ(main->textTreeCount->text, "4") << "a level run shows the level's logs";
}

TEST_F(HudTest, LogsBroughtBackFromALevelShowInTheFirstFrameHome) {
    PlayeData::SetTree(0);
    // The carried 7 move into the stored count and the carry counter drops to 0, so a later frame
    // cannot bring them in twice.
    PlayeData::SetCopyTree(7);
    step();
    EXPECT_EQ(main->textTreeCount->text, "7");
    EXPECT_EQ(PlayeData::GetTree(), 7);
    EXPECT_EQ(PlayeData::GetCopyTree(), 0);
}

TEST_F(HudTest, LevelBarFillsWithKillsAndClosesWhenFull) {
    PlayeData::SetLevel(6);
    main->isPlay = true;
    main->duration = 4;
    // One kill of a duration of 4 fills 1 / 4 = 0.25; the fourth kill closes the bar and clears
    // the count.
    main->Enemydeath = 1;
    step();
    EXPECT_FLOAT_EQ(main->bar->fillAmount(), 0.25f);
    EXPECT_EQ(main->leveltxt->text, "Level 6");
    main->Enemydeath = 4;
    step();
    EXPECT_FALSE(main->isPlay);
    EXPECT_FALSE(main->LevelProgress->activeSelf());
    EXPECT_FLOAT_EQ(main->Enemydeath, 0.0f);

    main->LevelProgress->setActive(true);
    main->isPlay = true;
    // Zero kills of zero gives no usable ratio, so the bar has to close without waiting for a
    // kill.
    main->duration = 0;
    step();
    EXPECT_FALSE(main->isPlay) << "a bar of no monsters closes in its first frame";
}

TEST_F(HudTest, ClosingAGuidePageResumesTheGameAndTheHospitalPageMovesTheFence) {
    step();
    home->gm->LevelWall->setActive(true);
    GameObject* keepPage = home->guide->GuideUi[0].get();
    keepPage->setActive(true);
    eng::Time::setTimeScale(0.0f);
    home->guide->OnClose(keepPage);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(keepPage->activeSelf());
    EXPECT_TRUE(home->gm->LevelWall->activeSelf());

    // The index is checked by name because closing this page also swaps LevelWall for LevelWall_1,
    // which the page before left alone.
    GameObject* hospital = home->guide->GuideUi[3].get();
    ASSERT_EQ(hospital->name(), "Hospital");
    hospital->setActive(true);
    home->guide->OnClose(hospital);
    EXPECT_FALSE(home->gm->LevelWall->activeSelf());
    EXPECT_TRUE(home->gm->LevelWall_1->activeSelf());
}

TEST_F(HudTest, TipHidesItselfTwoSecondsAfterEachShowing) {
    GameObject* tip = scene().createObject("Tip");
    tip->addComponent<UiGamesDelay>();
    run(1.9);
    EXPECT_TRUE(tip->activeSelf());
    run(0.2);
    EXPECT_FALSE(tip->activeSelf());
    // Showing the tip again must restart its time: if the first showing still counted, it would be
    // gone by the next check.
    tip->setActive(true);
    run(1.0);
    EXPECT_TRUE(tip->activeSelf());
    run(1.1);
    EXPECT_FALSE(tip->activeSelf());
}

} // namespace
} // namespace hometest
