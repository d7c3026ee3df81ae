// The defence half of the shipped game: the enclosing walls rising at the keep's second upgrade,
// a level won with the home base's wall slots still standing, the level title keeping its
// form, the cannon's shells reused from the pool, guide pages above the buildings' cards, and
// video buttons greyed while no video can be shown.
#include "tests/shipped/ShippedGame.h"

#include "game/building/BuildController.h"
#include "game/building/EnclosingWall.h"
#include "game/building/Foundation.h"
#include "game/building/KeepPanel.h"
#include "game/building/ShopPanel.h"
#include "game/core/PlayeData.h"
#include "game/core/PoolControl.h"
#include "game/defence/Tower.h"
#include "game/defence/Trajectory.h"
#include "game/flow/GameManger.h"
#include "game/flow/GuidePanel.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/Portal.h"
#include "game/flow/UIManger.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"
#include "game/wood/LoggingFieldPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"

#include <map>
#include <set>

namespace shipped {
namespace {

using eng::GameObject;
using Sylvark::GameManger;
using Sylvark::LoadEnemyManager;
using Sylvark::PlayeData;

// A base with every building raised, about to enter `level`.
void finishedBase(int level, int keepLevel = 2) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetMainBasel(keepLevel);
    PlayeData::SetEnclosingWallData(keepLevel >= 2 ? 1 : 0);
    PlayeData::SetLevel(level);
}

class DefenceHalf : public ShippedGame {
protected:
    GameManger* gm() { return GameManger::_instance.get(); }
    LoadEnemyManager* levelRun() { return gm() && gm()->LevelObj ? gm()->LevelObj->getComponent<LoadEnemyManager>() : nullptr; }

    // The wall slots outside the level being played.
    int homeSlots() {
        int n = 0;
        for (auto* slot : scene().findObjectsOfType<Sylvark::EnclosingWall>())
            n += !(gm()->LevelObj && slot->transform().isChildOf(gm()->LevelObj->transform()));
        return n;
    }

    // Plays the level on, felling each skeleton the moment it appears, until it is won;
    // `each` runs once a frame before the step.
    template <class F>
    void winLevel(F&& each, double maxSeconds = 240.0) {
        const int frames = static_cast<int>(maxSeconds / world->frameSeconds());
        for (int f = 0; f < frames && levelRun() && !levelRun()->OnIsWin; ++f) {
            // The start stands on the wave horn, whose offer pauses the game until answered.
            if (auto* ui = Sylvark::UIManger::_instance.get(); ui && ui->AdvanceTipsPanel && ui->AdvanceTipsPanel->activeInHierarchy())
                click(ui->AdvanceTipsPanel->getComponentInChildren<eng::ui::Button>());
            each();
            step();
        }
        ASSERT_TRUE(levelRun() && levelRun()->OnIsWin) << "the level was not won";
    }
    void winLevel() {
        winLevel([this] { fellAll(); });
    }
    void fellAll() {
        for (const auto& m : gm()->mEnemyList)
            if (m)
                if (auto* h = m->getComponent<Sylvark::Health>(); h && h->Hp > 0.0f) fell(*h);
    }
    // As the hero's axe would: a bomber's fuse is lit by the blow.
    static void fell(Sylvark::Health& h) {
        Sylvark::BlastFuse::Hit(h);
        h.RefreshHp(1e9f, 0);
    }
};

TEST_F(DefenceHalf, TheEnclosingWallsRiseAtTheKeepsSecondUpgrade) {
    finishedBase(3, 1);
    PlayeData::SetTree(6000);
    launch();
    pressPlay();
    ASSERT_TRUE(gm() && gm()->LevelWall_2);
    GameObject* walls = gm()->LevelWall_2.get();
    ASSERT_FALSE(walls->activeSelf()) << "hidden before the upgrade";
    const float standing = walls->transform().localPosition().y;
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_TRUE(ui && ui->KeepPanel);
    auto* panel = ui->KeepPanel->getComponent<Sylvark::KeepPanel>();
    ASSERT_NE(panel, nullptr);
    panel->OnUpgrade();
    ASSERT_EQ(PlayeData::GetMainBasel(), 2);
    EXPECT_EQ(PlayeData::GetEnclosingWallData(), 1);
    ASSERT_TRUE(walls->activeInHierarchy());
    step(3);
    auto* rise = walls->getComponent<eng::Animator>();
    ASSERT_NE(rise, nullptr);
    EXPECT_TRUE(rise->enabled()) << "the rise plays on the upgrade itself";
    EXPECT_LT(walls->transform().localPosition().y, standing - 1.0f) << "the walls start below the ground";
    run(2.5);
    EXPECT_NEAR(walls->transform().localPosition().y, standing, 0.05f) << "and end standing";

    // Never again on a later start.
    relaunch();
    pressPlay();
    ASSERT_TRUE(gm() && gm()->LevelWall_2 && gm()->LevelWall_2->activeInHierarchy());
    step(3);
    EXPECT_FALSE(gm()->LevelWall_2->getComponent<eng::Animator>()->enabled());
    EXPECT_NEAR(gm()->LevelWall_2->transform().localPosition().y, standing, 1e-4f);
}

// A won level clears its own slots, towers and ruins; the home base's five slots stay, and the
// title over the level reads the same way before and after.
TEST_F(DefenceHalf, ALevelWinClearsTheLevelsSlotsButNotTheHomeBasesAndKeepsTheTitleForm) {
    finishedBase(4);
    launch();
    pressPlay();
    ASSERT_NE(gm(), nullptr);
    EXPECT_EQ(homeSlots(), 5) << "the portal door's slots";
    enterLevel();
    ASSERT_NE(levelRun(), nullptr);
    ASSERT_TRUE(levelRun()->LevelTxt);
    EXPECT_EQ(levelRun()->LevelTxt->text(), "Level 4");
    EXPECT_EQ(gm()->LevelObj->getComponentsInChildren<Sylvark::EnclosingWall>().size(), 5u);
    winLevel();
    step(2);
    EXPECT_EQ(levelRun()->LevelTxt->text(), "Level 5");
    EXPECT_TRUE(gm()->LevelObj->getComponentsInChildren<Sylvark::EnclosingWall>().empty()) << "the level's slots go";
    EXPECT_EQ(homeSlots(), 5) << "the home base's stay";
}

// Every shell a cannon fires is a pooled copy: a long fight reuses a handful of them.
TEST_F(DefenceHalf, CannonShellsAreReusedFromThePool) {
    finishedBase(6);
    PlayeData::SetShield(200);  // he stands at the tower while the skeletons come
    ServiceSettings noAds;  // no interstitial over the tower panel
    noAds.houseAds.fillRate = 0.0;
    launch(noAds);
    pressPlay();
    enterLevel();
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_NE(ui, nullptr);
    gm()->CopyTreeNum = 40;
    // The nearest pad, a cannon tower bought from its panel, the logs walked into its site.
    Sylvark::Foundation* pad = nullptr;
    for (auto* f : gm()->LevelObj->getComponentsInChildren<Sylvark::Foundation>())
        if (!pad || glm::distance(f->transform().position(), heroPosition()) < glm::distance(pad->transform().position(), heroPosition()))
            pad = f;
    ASSERT_NE(pad, nullptr);
    const eng::Vec3 padAt = pad->transform().position();
    walkTo(padAt, 0.3f, 10.0);
    for (int f = 0; f < 120 && !ui->FoundationPanel->activeSelf(); ++f) step();
    ASSERT_TRUE(ui->FoundationPanel->activeSelf());
    auto buttons = ui->FoundationPanel->getComponentsInChildren<eng::ui::Button>();
    ASSERT_GE(buttons.size(), 2u);
    ASSERT_TRUE(click(buttons[1])) << "the cannon tower";
    ASSERT_NE(scene().findObjectOfType<Sylvark::BuildController>(), nullptr) << "a tower site stands on the pad";
    Sylvark::Tower* cannon = nullptr;
    for (int f = 0; f < 600 && !cannon; ++f) {
        walkTo(padAt, 0.2f, 0.1);
        for (auto* t : scene().findObjectsOfType<Sylvark::Tower>())
            if (t->Type == 1) cannon = t;
    }
    ASSERT_NE(cannon, nullptr) << "the cannon stands";

    std::set<const GameObject*> flying, seen;
    std::map<const GameObject*, int> appeared;
    int shots = 0, frame = 0;
    winLevel([&] {
        std::set<const GameObject*> now;
        for (auto* t : scene().findObjectsOfType<Sylvark::Trajectory>())
            if (t->type == 2 && t->gameObject().activeInHierarchy()) now.insert(&t->gameObject());
        for (const GameObject* g : now) {
            shots += !flying.count(g);
            seen.insert(g);
        }
        flying = std::move(now);
        // The hero keeps beside the cannon, so the skeletons coming at him walk into its range.
        const eng::Vec3 to = cannon->transform().position() + eng::Vec3(0, 0, 1.5f) - heroPosition();
        const eng::Vec2 flat(to.x, to.z);
        eng::Input::instance().injectGamepadStick(glm::length(flat) > 0.5f ? glm::normalize(flat) : eng::Vec2(0.0f));
        // Each skeleton is felled by hand 25 s after it appeared: time to walk into the
        // cannon's range and be shot at.
        ++frame;
        for (const auto& m : gm()->mEnemyList) {
            if (!m) continue;
            const int since = appeared.emplace(m.get(), frame).first->second;
            auto* h = m->getComponent<Sylvark::Health>();
            if (!h || h->Hp <= 0.0f) continue;
            // A bomber would end the hero's stand at the tower: it goes at once.
            const double after = h->EnemyType == 3 ? 0.5 : 25.0;
            if ((frame - since) * world->frameSeconds() > after) fell(*h);
        }
    });
    ASSERT_GE(shots, 5) << "the cannon fought";
    Sylvark::SubPool* pool = Sylvark::PoolControl::Instance().Find(Sylvark::Tower::kShellPath);
    ASSERT_NE(pool, nullptr) << "shells come from the pool";
    for (const GameObject* g : seen) EXPECT_TRUE(pool->Contains(g));
    EXPECT_LT(seen.size(), static_cast<size_t>(shots)) << "copies are reused";
}

TEST_F(DefenceHalf, AGuidePageLiesOverAnOpenCardAndItsOkAnswers) {
    finishedBase(2);
    launch();
    pressPlay();
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_TRUE(ui && ui->KeepPanel && ui->GuideTipsPanel);
    ui->KeepPanel->setActive(true);
    step();
    auto* guide = ui->GuideTipsPanel->getComponent<Sylvark::GuidePanel>();
    ASSERT_TRUE(guide && !guide->GuideUi.empty());
    for (const auto& page : guide->GuideUi) {
        SCOPED_TRACE(page->name());
        page->setActive(true);
        step();
        ASSERT_TRUE(click(page->getComponentInChildren<eng::ui::Button>())) << "its OK is on screen";
        EXPECT_FALSE(page->activeSelf()) << "the OK, not the card under it, took the click";
    }
}

struct VideoCase {
    const char* name;
    double fillRate;
    bool pressable;
};
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class VideoButtons : public DefenceHalf, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoButtons, AreGreyedWhileNoVideoCanBeShown) {
    const VideoCase& c = GetParam();
    finishedBase(2, 0);
    PlayeData::SetTree(3000);
    ServiceSettings settings;
    settings.houseAds.fillRate = c.fillRate;
    launch(settings);
    pressPlay();
    run(3.0);  // long enough for a video to load when one fills
    auto* ui = Sylvark::UIManger::_instance.get();
    ASSERT_TRUE(ui && ui->KeepPanel && ui->LoggingFieldTips);
    ui->KeepPanel->setActive(true);
    step();
    auto* keep = ui->KeepPanel->getComponent<Sylvark::KeepPanel>();
    ASSERT_TRUE(keep && keep->AdsBut);
    EXPECT_EQ(keep->AdsBut->interactable, c.pressable) << "the keep's";
    ui->KeepPanel->setActive(false);
    ui->LoggingFieldTips->setActive(true);
    step();
    auto* yard = ui->LoggingFieldTips->getComponent<Sylvark::LoggingFieldPanel>();
    ASSERT_TRUE(yard && yard->AdsBut);
    EXPECT_EQ(yard->AdsBut->interactable, c.pressable) << "the yard's";
    ui->LoggingFieldTips->setActive(false);
    ui->ShopPanelTips->setActive(true);
    step();
    auto* shop = ui->ShopPanelTips->getComponent<Sylvark::ShopPanel>();
    ASSERT_TRUE(shop && shop->ADSobj);
    EXPECT_EQ(shop->ADSobj->getComponent<eng::ui::Button>()->interactable, c.pressable) << "the shop's best customer";
}

INSTANTIATE_TEST_SUITE_P(Fill, VideoButtons,
                         ::testing::Values(VideoCase{"NoVideoFills", 0.0, false}, VideoCase{"VideosFill", 1.0, true}),
                         [](const ::testing::TestParamInfo<VideoCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace shipped
