// Construction pads and sites: logs drawn one per 0.1 s, received logs, completion and the stage
// table, the tower panel's price, repairs and home-slot towers.
#include "tests/home/MiniHome.h"

#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/building/FoundationPanel.h"
#include "game/player/Health.h"
#include "game/wood/TreeConsume.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextMesh.h"

namespace hometest {
namespace {

using eng::GameObject;
using eng::Vec3;
using namespace Sylvark;

// Counts finished sites too, since the component stays on the object after completion.
int countSites(eng::Scene& s) { return static_cast<int>(s.findObjectsOfType<BuildController>().size()); }

// A site like the content's: solid footprint, wide trigger, animator, scaffold, effect, the
// finished object hidden inside (with health for towers).
GameObject* makeSite(eng::Scene& s, int type, int num, int isNumber) {
    GameObject* root = s.createObject("Site");
    auto* b = root->addComponent<BuildController>();
    b->Type = type;
    // Num is what is still owed and falls by one with each log; IsNumber caps how many logs the
    // site may draw in all. A site with 3 and 3 can finish, one with 40 and 20 stops with 20 owed.
    b->Num = num;
    b->IsNumber = isNumber;
    // The hero feeds a site from inside the wide trigger. The tests stand him 3.5 in front of its
    // centre, within the trigger but clear of this solid box.
    root->addComponent<eng::BoxCollider>(Vec3(2.0f), Vec3(0, 1.0f, 0));
    root->addComponent<eng::BoxCollider>(Vec3(8.0f, 2.0f, 8.0f), Vec3(0, 1.0f, 0))->setTrigger(true);
    GameObject* display = s.createObject("Display", &root->transform());
    display->setActive(false);
    b->Displayobj = display;
    // Types 0 and 1 are the towers; only they carry health and the kulou2 object, which is lit
    // when a home-slot tower is finished.
    if (type <= 1) {
        auto* hp = display->addComponent<Health>();
        hp->type = 3;
        // Full health from the start, so a finished tower asks for no repair until a test lowers
        // Hp.
        hp->Hp = hp->MaxHp = hp->total_power = 100.0f;
        hp->Builder = b;
        GameObject* flag = s.createObject("kulou2", &root->transform());
        flag->setActive(false);
        b->kulou2 = flag;
    }
    // Visible while the site is unfinished and hidden on completion, the opposite of the display
    // object.
    GameObject* scaffold = s.createObject("Scaffold", &root->transform());
    b->BartizanModel.push_back(scaffold);
    GameObject* fx = s.createObject("Dust", &root->transform());
    fx->setActive(false);
    b->BuildEffect.push_back(fx);
    // Built once and shared by all sites. The speed is set on each site's own Animator, so the
    // sites do not disturb one another.
    static const eng::ControllerPtr ctl = [] {
        auto c = std::make_shared<eng::AnimatorController>("Site");
        c->addState("Build", std::make_shared<eng::AnimationClip>("build", 0.5f, true));
        return c;
    }();
    // At rest until the hero feeds the site, which sets the speed to 1.
    root->addComponent<eng::Animator>(ctl)->speed = 0.0f;
    return root;
}

// Fixture with a small home, prefabs for the flying log and for a site of each type, and helpers
// that place sites and pads. Tests move the hero, let time run and read the site, the saved data,
// the log and the analytics. Sites made by site() have no pad unless the test sets Foundation.
class BuildTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Stands in for the log that flies from the hero to the site. Tests look it up by its name
        // and by TreeConsume.
        eng::Resources::registry().registerPrefab("Sylvark/Tree/treeg2", [](eng::Scene& s) {
            GameObject* g = s.createObject("treeg2");
            g->setTag("ConsumeTree");
            g->addComponent<eng::Rigidbody>()->setKinematic(true);
            g->addComponent<eng::SphereCollider>(0.3f)->setTrigger(true);
            g->addComponent<TreeConsume>();
            return g;
        });
        // The type is captured by value, as the factory runs long after the loop variable is gone.
        // Sites made through a pad cost 3 logs unless something sets another price, as the tower
        // panel does.
        for (int type = 0; type <= 9; ++type)
            eng::Resources::registry().registerPrefab(Foundation::SitePath(type), [type](eng::Scene& s) { return makeSite(s, type, 3, 3); });
        home.emplace(scene());
        step();
        // Far from the spots where the tests put pads and sites, so nothing is touched before a
        // test moves him.
        home->moveHero(Vec3(0, 0, -30));
        step();
        // Drops what the setup itself reported, so the exact counts in the tests hold only what
        // the test caused.
        analytics->lines.clear();
        eng::Log::clearCaptured();
    }
    void TearDown() override {
        // Reverse order of SetUp: the home was built on the base fixture's scene and has to go
        // before it.
        home.reset();
        StoreTest::TearDown();
    }
    // Places a site directly, without a pad being entered. The default spot is the one most tests
    // walk to.
    GameObject* site(int type, int num, int isNumber, Vec3 at = Vec3(10, 0, 10)) {
        eng::Scene::BuildScope b(scene());
        GameObject* g = makeSite(scene(), type, num, isNumber);
        g->transform().setPosition(at);
        return g;
    }
    // A pad is only a trigger, so the hero can stand on it. With slot set it becomes the home slot
    // at MiddleLeft, whose tower is neither a target nor repaired.
    GameObject* pad(int type, Vec3 at, bool slot = false) {
        eng::Scene::BuildScope b(scene());
        GameObject* p = scene().createObject("Pad");
        p->setTag("Foundation");
        p->transform().setPosition(at);
        p->addComponent<eng::BoxCollider>(Vec3(7.0f, 2.0f, 7.0f), Vec3(0, 1.0f, 0))->setTrigger(true);
        auto* f = p->addComponent<Foundation>();
        f->Type = type;
        if (slot) {
            f->IsBartizanBase = true;
            f->BartizanBaseDir = PlayeData::MiddleLeft;
        }
        // Shows the logs still to pay, which after a resume is the saved remainder and not the
        // full price.
        GameObject* label = scene().createObject("NumTxt", &p->transform());
        f->NumTxt = label->addComponent<eng::TextMesh>();
        return p;
    }
    // The count is held in the saved data and in the home's user object; both are set so that they
    // agree.
    void giveLogs(int n) {
        PlayeData::SetTree(n);
        home->user->TreeNum = n;
    }
    // Optional, because it can be built only once the base SetUp has made the scene, and is
    // dropped before the base TearDown.
    std::optional<MiniHome> home;
};

TEST_F(BuildTest, SiteDrawsOneLogPerTenthOfASecondUpToItsTotalAndCompletes) {
    giveLogs(10);
    // One lit log on the hero's back for each log owned, so that seven must be left lit after
    // three are spent.
    for (int i = 0; i < 10; ++i) home->backLogs[static_cast<size_t>(i)]->setActive(true);
    GameObject* p = pad(4, Vec3(40, 0, 40));  // away, so the hero does not step on it
    GameObject* s = site(4, 3, 3);
    auto* b = s->getComponent<BuildController>();
    // This link, not the position, tells the site which pad to remove when it completes.
    b->Foundation = p;
    home->moveHero(Vec3(10, 0, 6.5f));  // in the site's reach, outside its footprint
    // Draws fall at about 0.1 and 0.2 s; the third is not due yet.
    run(0.25);
    EXPECT_TRUE(b->IsCollision);
    EXPECT_EQ(b->Number, 2) << "0.25 s of touching sends two logs";
    EXPECT_EQ(PlayeData::GetTree(), 8);
    EXPECT_FLOAT_EQ(b->animator()->speed, 1.0f);
    EXPECT_TRUE(b->BuildEffect[0]->activeSelf());
    // Time for some fifteen more logs, so only the site's cap of 3 can stop the drawing.
    run(1.5);
    EXPECT_EQ(b->Number, 3);
    EXPECT_EQ(PlayeData::GetTree(), 7) << "never more than the site draws";
    EXPECT_EQ(home->litBackLogs(), 7);
    EXPECT_TRUE(b->IsBuild);
    EXPECT_TRUE(b->Displayobj->activeSelf());
    EXPECT_FALSE(b->BartizanModel[0]->activeSelf());
    EXPECT_FALSE(b->animator()->enabled());
    EXPECT_EQ(PlayeData::GetBuildStage(), 3) << "the shop is stage 3";
    EXPECT_EQ(scene().find("Pad"), nullptr) << "the pad goes with completion";
}

TEST_F(BuildTest, WithoutTheHerosSpendPointLogsStillCountButNoneFliesAndItIsSaidOnce) {
    giveLogs(10);
    // The flying log has nowhere to start from, yet payment must not depend on the show. Three
    // logs are drawn and the message still comes once.
    home->hero->ConsumeTree = nullptr;
    GameObject* s = site(4, 3, 3);
    auto* b = s->getComponent<BuildController>();
    home->moveHero(Vec3(10, 0, 6.5f));
    run(0.5);
    EXPECT_EQ(b->Number, 3);
    EXPECT_EQ(PlayeData::GetTree(), 7);
    EXPECT_EQ(scene().find("treeg2"), nullptr);
    EXPECT_EQ(eng::Log::count("Site: PlayerController.ConsumeTree is not set"), 1);
}

TEST_F(BuildTest, ATowerPadWithoutTheInterfaceManagersPanelSaysSoOnce) {
    pad(0, Vec3(10, 0, 10));
    // The second visit enters the pad anew, which would repeat the message if it were not held to
    // one.
    for (int visit = 0; visit < 2; ++visit) {
        home->moveHero(Vec3(10, 0, 10));
        step(3);
        home->moveHero(Vec3(0, 0, -30));
        step(3);
    }
    EXPECT_EQ(eng::Log::count("Pad: UIManger.FoundationPanel is not set; the tower panel skipped"), 1);
}

TEST_F(BuildTest, ASiteWithTooFewLogsToDrawNeverCompletes) {
    giveLogs(100);
    GameObject* s = site(2, 40, 20);
    auto* b = s->getComponent<BuildController>();
    home->moveHero(Vec3(10, 0, 6.5f));
    // Time for forty logs, so the stop at 20 comes from the cap and not from the clock. The logs
    // left over, 100 - 20 = 80, show that supply was not the limit either.
    run(4.0);
    EXPECT_EQ(b->Number, 20);
    EXPECT_EQ(b->Num, 20);
    EXPECT_FALSE(b->IsBuild);
    EXPECT_EQ(PlayeData::GetTree(), 80);
}

TEST_F(BuildTest, WithoutLogsTheSiteStandsStill) {
    giveLogs(0);
    GameObject* s = site(2, 3, 3);
    auto* b = s->getComponent<BuildController>();
    // Animator and effect are switched on first, so the test sees the site turn them off instead
    // of finding them off from the start.
    b->animator()->speed = 1.0f;
    b->BuildEffect[0]->setActive(true);
    home->moveHero(Vec3(10, 0, 6.5f));
    run(0.5);
    EXPECT_FALSE(b->IsCollision);
    EXPECT_FLOAT_EQ(b->animator()->speed, 0.0f);
    EXPECT_FALSE(b->BuildEffect[0]->activeSelf());
    EXPECT_EQ(b->Number, 0);
    // Having no logs stops the feeding but not the link, so the site remains the current one.
    EXPECT_EQ(home->gm->FoundationObj.get(), s) << "still the site the hero feeds";
}

TEST_F(BuildTest, DuringALevelRunLogsComeFromTheLevelCount) {
    giveLogs(50);
    home->gm->IsCopy = true;
    // Two logs against a price of 5: the site stops at 2 when the level count is empty and does
    // not fall back on the 50 saved ones.
    home->gm->CopyTreeNum = 2;
    GameObject* s = site(0, 5, 5);
    home->moveHero(Vec3(10, 0, 6.5f));
    run(1.0);
    EXPECT_EQ(s->getComponent<BuildController>()->Number, 2);
    EXPECT_EQ(home->gm->CopyTreeNum, 0);
    EXPECT_EQ(PlayeData::GetTree(), 50);
}

// One row of the stage table: what finishing a building of this type must log, save, show and
// open.
struct StageCase {
    int type;
    const char* logLine;
    const char* event;  // as the analytics backend records it
    int stage;          // -1: unchanged
    int pad;            // -1: none
    // The value left in GuideIndex; it stays 0 in rows whose building does not set it.
    int guideIndex;
    // Which of the seven guide pages must be the one shown.
    int page;
};

// Case names by building type.
const char* buildingName(int type) {
    // Indexed by type without a range check, so the order must follow the type numbers 0 to 9.
    static const char* const kNames[] = {"Tower0",     "Tower1",     "Keep",     "LoggingYard",      "Shop",
                                         "Blacksmith", "PortalDoor", "Hospital", "SmallLoggingYard", "TowerCollege"};
    return kNames[type];
}

// BuildTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class StageTable : public BuildTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageTable, CompletingTheBuildingAdvancesTheBase) {
    const StageCase c = GetParam();
    // Starting from 0 makes an unchanged stage show as 0, which is what a row with -1 expects.
    PlayeData::SetBuildStage(0);
    // Turned off so that the pads found lit below are those the completion lit.
    home->pads[0]->setActive(false);
    auto* b = site(c.type, 1, 1)->getComponent<BuildController>();
    // Called directly, so the row tests the effects of completion without paying logs first.
    b->BuildStage(c.type);
    EXPECT_TRUE(eng::Log::contains("完成" + std::to_string(c.type)));
    EXPECT_TRUE(eng::Log::contains(c.logLine));
    EXPECT_EQ(analytics->count(c.event), 1) << analytics->lines.size();
    EXPECT_EQ(PlayeData::GetBuildStage(), c.stage < 0 ? 0 : c.stage);
    // Gathers all lit pads and compares the whole list, so a wrong extra pad fails as well as a
    // missing one.
    std::vector<int> shown;
    for (size_t i = 0; i < home->pads.size(); ++i)
        if (home->pads[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    EXPECT_EQ(shown, c.pad < 0 ? std::vector<int>{} : std::vector<int>{c.pad});
    EXPECT_EQ(home->gm->GuideIndex, c.guideIndex);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(home->guide->GuideUi[static_cast<size_t>(i)]->activeSelf(), i == c.page) << i;
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the guide page pauses the game";
    // Only the keep, type 2, turns these two on; for the other rows they must stay off.
    EXPECT_EQ(home->gm->MainScene->activeSelf(), c.type == 2);
    EXPECT_EQ(home->gm->TreeVideoAdsObj->activeSelf(), c.type == 2);
}

// Stages do not follow the type numbers: type 9 gives stage 5, type 7 stage 6 and type 6 stage 7.
// Where a row lights a pad, its index equals the new stage and the guide index is one less, so
// type 9 has 5, 5 and 4. The page follows no such rule; types 4 and 9 share page 6. Towers have no
// row, as they change no stage.
INSTANTIATE_TEST_SUITE_P(
    Rows, StageTable,
    ::testing::Values(StageCase{2, "统计建筑主基地", "event 建造主基地状态 主基地=完成", 1, 1, 0, 0},
                      StageCase{3, "统计建筑伐木场", "event 建造伐木场状态 伐木场=完成", 2, 2, 1, 2},
                      StageCase{4, "统计建筑商场", "event 建造商场状态 商场=完成", 3, 3, 2, 6},
                      StageCase{5, "统计建筑铁匠铺", "event 建造铁匠铺状态 铁匠铺=完成", 4, 4, 3, 1},
                      StageCase{6, "统计建筑主基地副本", "event 建造主基地副本状态 主基地副本=完成", 7, -1, 0, 4},
                      StageCase{7, "统计建筑医院", "event 建造医院状态 医院=完成", 6, 6, 5, 3},
                      StageCase{8, "统计建筑小伐木场", "event 建造小伐木场状态 小伐木场=完成", -1, -1, 0, 5},
                      StageCase{9, "统计建筑塔学院", "event 建造塔学院状态 塔学院=完成", 5, 5, 4, 6}),
    [](const auto& info) { return std::string(buildingName(info.param.type)); });

TEST_F(BuildTest, TowerCompletionChangesNoStage) {
    PlayeData::SetBuildStage(3);
    site(0, 1, 1)->getComponent<BuildController>()->BuildStage(0);
    EXPECT_EQ(PlayeData::GetBuildStage(), 3);
    EXPECT_EQ(analytics->countPrefix("event"), 0);
    // No guide page opened, so the game was not paused.
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// The shop's second site (its pad was entered twice) finishing after the blacksmith stands.
TEST_F(BuildTest, ALateSecondSiteDoesNotTakeTheStageBack) {
    // The shop's own stage is 3. Simply storing it would undo the blacksmith's 4, so a completion
    // may only raise the stage.
    PlayeData::SetBuildStage(4);
    site(4, 1, 1)->getComponent<BuildController>()->BuildStage(4);
    EXPECT_EQ(PlayeData::GetBuildStage(), 4);
}

TEST_F(BuildTest, EnteringABuildingPadAgainPutsASecondSiteOnIt) {
    pad(3, Vec3(10, 0, 10));
    home->moveHero(Vec3(10, 0, 10));
    step(2);
    EXPECT_EQ(countSites(scene()), 1);
    // The hero has to leave the pad first; it is the new entry, not standing there, that places
    // another site.
    home->moveHero(Vec3(10, 0, -10));
    step(2);
    home->moveHero(Vec3(10, 0, 10));
    step(2);
    EXPECT_EQ(countSites(scene()), 2);
    for (auto* b : scene().findObjectsOfType<BuildController>()) EXPECT_EQ(b->Foundation.get(), scene().find("Pad"));
}

// The building stands: the pad's other sites go with the pad (they could never finish and
// their walls stood in the building's way); a site on another pad stays.
TEST_F(BuildTest, FinishingABuildingRemovesTheOtherSitesOfItsPad) {
    GameObject* p = pad(3, Vec3(10, 0, 10));
    // Two entries leave two sites on the pad, both with the full price open.
    for (int entry = 0; entry < 2; ++entry) {
        home->moveHero(Vec3(10, 0, 10));
        step(2);
        home->moveHero(Vec3(10, 0, -10));
        step(2);
    }
    // Stands at the same spot as the pad but is not linked to it, so its survival shows that sites
    // are removed by their Foundation link and not by their position.
    GameObject* elsewhere = site(4, 3, 3);
    ASSERT_EQ(countSites(scene()), 3);
    BuildController* first = nullptr;
    // Without a break this ends on the last match; either site of the pad will do, as the other
    // one must then go.
    for (auto* b : scene().findObjectsOfType<BuildController>())
        if (b->Foundation.get() == p) first = b;
    ASSERT_NE(first, nullptr);
    // The handle turns false if the object is destroyed, so it can be asked after the step whether
    // the finished site survived.
    eng::Handle<BuildController> done(first);
    // Nothing left to pay, so the site completes in the next step without any logs.
    first->ResumePaid(0, 0);
    step();
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->IsBuild);
    EXPECT_EQ(countSites(scene()), 2) << "the finished one and the one on the other pad";
    EXPECT_NE(elsewhere->getComponent<BuildController>(), nullptr);
    EXPECT_FALSE(elsewhere->destroyed());
}

TEST_F(BuildTest, LogsPaidAreSavedWithTheCountAndAResumedSiteAsksOnlyTheRest) {
    giveLogs(10);
    GameObject* p = pad(4, Vec3(40, 0, 40));
    auto* b = site(4, 3, 3)->getComponent<BuildController>();
    b->Foundation = p;
    home->moveHero(Vec3(10, 0, 6.5f));
    run(0.25);
    PlayeData::SiteProgress saved;
    // Progress is kept under the building type as text. Two of three logs are paid, so one
    // remains, and the log count has already dropped with them: 10 - 2 = 8.
    ASSERT_TRUE(PlayeData::GetSiteProgress("4", saved));
    EXPECT_EQ(saved.paid, 2);
    EXPECT_EQ(saved.remaining, 1);
    EXPECT_EQ(PlayeData::GetTree(), 8);

    // The next launch: the pad shows what is left, and its new site takes only that.
    scene().destroy(&b->gameObject());
    // Removing the site, its pad and the logs in flight leaves only the saved data, as a new
    // launch would find it.
    scene().destroy(p);
    for (auto* flying : scene().findObjectsOfType<TreeConsume>()) scene().destroy(&flying->gameObject());
    home->moveHero(Vec3(10, 0, -30));
    step(2);
    GameObject* again = pad(4, Vec3(10, 0, 10));
    // The label is read after a step, once the pad has picked up the saved remainder.
    step();
    EXPECT_EQ(again->getComponent<Foundation>()->NumTxt->text(), "1");
    home->moveHero(Vec3(10, 0, 10));
    step(2);
    ASSERT_EQ(countSites(scene()), 1);
    auto* resumed = scene().findObjectOfType<BuildController>();
    // Number resumes at the 2 already paid and Num at the 1 still owed, so price and progress
    // still add up to 3.
    EXPECT_EQ(resumed->Number, 2);
    EXPECT_EQ(resumed->Num, 1);
    // Off the pad's middle and into the new site's trigger, where the last log is drawn.
    home->moveHero(Vec3(10, 0, 6.5f));
    run(1.5);
    EXPECT_TRUE(resumed->IsBuild);
    EXPECT_EQ(PlayeData::GetTree(), 7) << "three logs in all";
    EXPECT_FALSE(PlayeData::GetSiteProgress("4", saved)) << "a finished site keeps no progress";
}

TEST_F(BuildTest, ASiteResumedWithNothingLeftToPayCompletesAtOnce) {
    // Three paid, none remaining: the state of a site whose last log was saved but whose
    // completion was not.
    PlayeData::SetSiteProgress("4", {3, 0});
    pad(4, Vec3(10, 0, 10));
    home->moveHero(Vec3(10, 0, 10));
    step(2);
    ASSERT_EQ(countSites(scene()), 1);
    EXPECT_TRUE(scene().findObjectOfType<BuildController>()->IsBuild);
    EXPECT_EQ(PlayeData::GetBuildStage(), 3);
    PlayeData::SiteProgress saved;
    EXPECT_FALSE(PlayeData::GetSiteProgress("4", saved));
}

TEST_F(BuildTest, ASecondSiteOnThePadTakesNoLogsOnceTheBuildingIsFinished) {
    giveLogs(200);
    GameObject* p = pad(4, Vec3(40, 0, 40));
    // As after a relaunch: the second one resumed far from done.
    site(4, 3, 3)->getComponent<BuildController>()->Foundation = p;
    // With 50 still owed it cannot finish during the run, so any later drop in the count would be
    // its doing.
    site(4, 50, 60)->getComponent<BuildController>()->Foundation = p;
    home->moveHero(Vec3(10, 0, 6.5f));
    run(3.0);
    EXPECT_EQ(scene().find("Pad"), nullptr) << "the building is finished";
    // A paused game draws no logs, so the check below would prove nothing without this.
    eng::Time::setTimeScale(1.0f);  // the guide page closed
    const int left = PlayeData::GetTree();
    run(2.0);
    EXPECT_EQ(PlayeData::GetTree(), left) << "no log is paid into a building that stands";
    PlayeData::SiteProgress saved;
    EXPECT_FALSE(PlayeData::GetSiteProgress("4", saved));
}

TEST_F(BuildTest, SteppingOnTheSmallYardPadSavesItsFlagAtOnce) {
    pad(8, Vec3(10, 0, 10));
    home->moveHero(Vec3(10, 0, 10));
    // No logs were given, so the flag must come from the entry itself and not from payment or
    // completion.
    step(2);
    EXPECT_EQ(PlayeData::GetLoggingYardData(), 1);
    EXPECT_EQ(PlayeData::GetTree(), 0);
}

TEST_F(BuildTest, TowersFromThePanelCostTwentyThenThirtyThenForty) {
    GameObject* panelObj = nullptr;
    FoundationPanel* panel = nullptr;
    {
        eng::Scene::BuildScope b(scene());
        panelObj = scene().createObject("FoundationPanel");
        panel = panelObj->addComponent<FoundationPanel>();
        // Hidden to begin with, so that the pad entry is what opens it.
        panelObj->setActive(false);
        home->ui->FoundationPanel = panelObj;
    }
    GameObject* p = pad(0, Vec3(10, 0, 10));
    GameObject* anchor = scene().createObject("LevelTowers");
    // Towers bought through the panel are hung under this node and placed at the pad's position.
    p->getComponent<Foundation>()->ParentNode = &anchor->transform();
    home->moveHero(Vec3(10, 0, 10));
    step(2);
    ASSERT_TRUE(panelObj->activeSelf()) << "a level tower pad opens the panel";
    EXPECT_TRUE(panel->Isbattle);
    EXPECT_EQ(home->gm->FoundationObj1.get(), p);
    std::vector<int> prices;
    // Picks types 0, 1 and 0. The price rises with each tower bought, whichever type it is.
    for (int i = 0; i < 3; ++i) panel->Onbuild(i % 2);
    // Choice 2 places no site; a fourth price in the list below would give it away.
    panel->Onbuild(2);
    for (auto* b : scene().findObjectsOfType<BuildController>()) {
        prices.push_back(b->Num);
        // Price and cap are set together; a cap below the price would leave a site that cannot
        // finish.
        EXPECT_EQ(b->Num, b->IsNumber);
        EXPECT_EQ(b->transform().parent(), &anchor->transform());
        EXPECT_EQ(b->transform().position(), Vec3(10, 0, 10));
    }
    EXPECT_EQ(prices, (std::vector<int>{20, 30, 40}));
    // The next price, after 20, 30 and 40.
    EXPECT_EQ(home->gm->BuildNum, 50);
    home->moveHero(Vec3(10, 0, -10));
    step(2);
    EXPECT_FALSE(panelObj->activeSelf());
}

TEST_F(BuildTest, HomeSlotTowersAreNeitherRepairedNorTargetedFieldTowersAreBoth) {
    giveLogs(40);
    // Repairs heal level x 5, so each log is worth 10 at this level.
    PlayeData::SetLevel(2);
    GameObject* slotPad = pad(0, Vec3(10, 0, 10), true);
    home->moveHero(Vec3(10, 0, 10));
    step(2);
    // Entering a slot pad places the site at once, without the panel that a field tower pad opens.
    ASSERT_EQ(countSites(scene()), 1);
    auto* slot = scene().findObjectOfType<BuildController>();
    EXPECT_TRUE(slot->BartizanBase);
    EXPECT_EQ(slot->BartizanDir, PlayeData::MiddleLeft);
    (void)slotPad;
    home->moveHero(Vec3(10, 0, 6.5f));
    run(1.0);
    ASSERT_TRUE(slot->IsBuild);
    EXPECT_EQ(PlayeData::GetBartizanBase(PlayeData::MiddleLeft), 1);
    EXPECT_TRUE(slot->kulou2->activeSelf());
    // The one target was there before; the field tower further down makes it two.
    EXPECT_EQ(home->gm->mAttackTager.size(), 1u) << "a home-slot tower is no target";
    auto* slotHp = slot->Displayobj->getComponent<Health>();
    // Damaged, with logs in hand and the hero in reach, so only the slot rule can hold the repair
    // back.
    slotHp->Hp = 50.0f;
    const int logs = PlayeData::GetTree();
    run(1.0);
    EXPECT_EQ(PlayeData::GetTree(), logs) << "nor is it repaired";

    GameObject* field = site(1, 1, 1, Vec3(-10, 0, 10));
    auto* fb = field->getComponent<BuildController>();
    home->moveHero(Vec3(-10, 0, 6.5f));
    run(0.5);
    ASSERT_TRUE(fb->IsBuild);
    EXPECT_EQ(home->gm->mAttackTager.size(), 2u);
    EXPECT_EQ(home->gm->mAttackTager.back().get(), fb->Displayobj.get());
    auto* hp = fb->Displayobj->getComponent<Health>();
    // 20 points are missing, so two logs at 10 each fill the tower up and the repair ends at 90 or
    // 100.
    hp->Hp = 80.0f;
    const int before = PlayeData::GetTree();
    run(0.55);
    EXPECT_LT(PlayeData::GetTree(), before) << "a field tower takes logs for repairs";
    EXPECT_GT(hp->Hp, 80.0f) << "each log heals level x 5";
    // Whole logs only: the gain must be a multiple of 10.
    EXPECT_EQ(static_cast<int>(hp->Hp - 80.0f) % 10, 0);
}

TEST_F(BuildTest, AWonLevelTakesItsTowerPadsAndUnfinishedSitesButLeavesHomeSlots) {
    // Two field tower pads, a home slot and a building pad: of the four only the field pads belong
    // to the level.
    GameObject* field0 = pad(0, Vec3(30, 0, 30));
    GameObject* field1 = pad(1, Vec3(40, 0, 30));
    GameObject* slot = pad(0, Vec3(50, 0, 30), true);
    GameObject* building = pad(3, Vec3(60, 0, 30));
    eng::Handle<GameObject> unfinished = site(0, 20, 20, Vec3(-30, 0, 30));
    // Handles can still be asked after the objects are destroyed, which plain pointers cannot.
    eng::Handle<GameObject> f0 = field0, f1 = field1, s = slot, b = building;
    // Both flags are needed for a won level: IsCopy says that a level is being played, IsWin that
    // it was won.
    home->gm->IsCopy = true;
    home->gm->IsWin = true;
    step(2);
    EXPECT_FALSE(f0);
    EXPECT_FALSE(f1);
    EXPECT_FALSE(unfinished);
    EXPECT_TRUE(s);
    EXPECT_TRUE(b);
}

} // namespace
} // namespace hometest
