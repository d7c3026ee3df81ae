/*
 * Checks what the home scene makes of the stored progress when the game starts, and the manager
 * calls that change that progress later. A test writes values through PlayeData, lets launch() run
 * a session up to its start, and compares the objects held by Home with the expected ones. Where
 * the gap between wake-up and start matters, world and home are emplaced by hand and step() runs
 * the start. quit() ends a session while the stored values carry over, so values meant for a
 * launch must be set before it.
 */
#include "HomeFixture.h"

#include "game/core/MessageName.h"

#include "engine/core/Log.h"

#include <algorithm>

using namespace flowtest;
using Ints = std::vector<int>;

namespace {

// Positions and angles pass through float transform maths, so they are compared by distance, with
// a limit of 0.001, and not for equality.
bool near(const eng::Vec3& a, const eng::Vec3& b) { return glm::length(a - b) < 1e-3f; }

} // namespace

// --- launches -------------------------------------------------------------------------------

TEST_F(FlowTest, WakeUpStartsTheServicesFirstAndStoresLevelOne) {
    // Built by hand instead of through launch(), so that no step runs and the checks up to the
    // hidden guide see the state left by the wake-ups alone.
    world.emplace();
    EXPECT_EQ(PlayeData::GetLevel(), 0);
    home.emplace(world->scene());  // wake-ups run as the build ends; no start yet
    EXPECT_TRUE(IronManager::Instance()->isInit);
    EXPECT_EQ(net->count("init(00000000)"), 1);
    EXPECT_EQ(analytics->countPrefix("start "), 1);
    EXPECT_EQ(GameManger::_instance.get(), home->gm);
    EXPECT_EQ(PlayeData::GetLevel(), 1);
    EXPECT_FALSE(home->guide->activeSelf()) << "start has not run yet";

    // A stored level is left alone.
    PlayeData::SetLevel(7);
    // The 7 differs from the 1 that wake-up stores over a level of 0, so a write made without
    // looking at the stored level would show here.
    launch();
    EXPECT_EQ(PlayeData::GetLevel(), 7);
}

TEST_F(FlowTest, FirstLaunchThenSecondLaunch) {
    std::vector<int> goldMessages;
    // Only the address of this local is handed to the registration; its value plays no part in the
    // test.
    const int token = 0;
    MessageCenter::Instance()->Register(MessageName::GOLD_NUM_CHANGE,
                                        MessageCenter::Action(&token, "t", [&](const MessageData& d) { goldMessages.push_back(d.valueInt); }));
    Home& first = launch();
    EXPECT_EQ(PlayeData::GetGold(), 100);
    EXPECT_EQ(first.user->GoldNumCount, 100);
    // The whole list is compared, so a grant announced twice or in two parts would fail as well as
    // a wrong amount.
    EXPECT_EQ(goldMessages, (Ints{100}));
    EXPECT_TRUE(first.guide->activeSelf());
    EXPECT_FALSE(first.mainScene->activeSelf());
    EXPECT_EQ(PlayeData::GetFirstLanding(), 1);
    EXPECT_TRUE(near(first.hero->transform().position(), {-18, 0, -11.11f}));
    EXPECT_TRUE(near(first.hero->transform().localEulerAngles(), {0, 180, 0}));
    EXPECT_EQ(net->count("loadBanner(bottom)"), 1);
    EXPECT_EQ(analytics->count("event 横幅 请求=1"), 1);
    EXPECT_FALSE(first.treeAds->activeSelf()) << "nothing built yet";

    quit();
    // Emptied between the sessions so that the later check speaks of the second launch alone.
    goldMessages.clear();
    Home& second = launch();
    EXPECT_TRUE(second.mainScene->activeSelf());
    EXPECT_FALSE(second.guide->activeSelf());
    EXPECT_EQ(PlayeData::GetGold(), 100) << "no second grant";
    EXPECT_TRUE(goldMessages.empty());
    EXPECT_EQ(second.user->GoldNumCount, 0) << "the counters load from the store in the HUD, not here";
    EXPECT_TRUE(near(second.hero->transform().position(), {-18, 0, -11.11f}));
}

TEST_F(FlowTest, LaterLaunchPastStageFivePutsTheHeroAtTheKeepAndShowsTheOffer) {
    PlayeData::SetFirstLanding(1);
    // Stage 6 is the lowest one past five. At stage 0 the hero is expected at (-18, 0, -11.11)
    // instead, as the tests above check.
    PlayeData::SetBuildStage(6);
    Home& h = launch();
    EXPECT_TRUE(near(h.hero->transform().position(), {-3.5f, 0, -13.7f}));
    EXPECT_TRUE(h.gif->activeSelf());
    EXPECT_TRUE(h.treeAds->activeSelf());
}

TEST_F(FlowTest, StartWithoutHeroOrCountersStillRestoresTheBase) {
    PlayeData::SetBuildStage(3);
    world.emplace();
    home.emplace(world->scene(), false, false);
    // The counters are removed after the wake-ups and before the step, so start is the first to
    // run without them.
    world->scene().destroy(static_cast<eng::Component*>(home->user));
    world->step();
    // The grant of a first launch reaches the store even with no counter object to mirror it.
    EXPECT_EQ(PlayeData::GetGold(), 100);
    EXPECT_EQ(home->shownBuildings(), (Ints{0, 1, 2}));
}

// --- restoring the base ---------------------------------------------------------------------

struct StageCase {
    int stage;
    // Goes in through SetMainBasel. In the table it matters from stage 8 on, where it decides
    // which of the pads 7 to 13 may open.
    int keep;
    int smallYard;                        // "Sylvark_LoggingYardData"
    // Pairs of slot name and tower kind. SetBartizanBase takes them the other way round, kind
    // first.
    std::vector<std::pair<const char*, int>> towers;
    // Indexes of the pads expected to be visible, in rising order as shownPads() returns them;
    // buildings works the same way.
    Ints pads;
    Ints buildings;
    // In the table wall stands up to stage 5 and wall1 from stage 6, while wall2 joins wall1 only
    // at stage 8 with keep 2.
    bool wall, wall1, wall2;
};

TEST_F(FlowTest, EachBuildStageRestoresExactlyItsPadsBuildingsAndBarriers) {
    // Stages 0 to 6 show the pad of their own number and the buildings below it: stage 3 gives pad
    // 3 and buildings 0, 1, 2. Stage 7 has no pad. At stage 8, keep 1 opens 11 to 13 and keep 2
    // opens 7 to 13, less what is already built: the small yard closes 11 and adds building 7,
    // MiddleLeft closes 12 and TopRight closes 9.
    const std::vector<StageCase> cases = {
        {0, 0, 0, {}, {0}, {}, true, false, false},
        {1, 0, 0, {}, {1}, {0}, true, false, false},
        {2, 0, 0, {}, {2}, {0, 1}, true, false, false},
        {3, 0, 0, {}, {3}, {0, 1, 2}, true, false, false},
        {4, 0, 0, {}, {4}, {0, 1, 2, 3}, true, false, false},
        {5, 0, 0, {}, {5}, {0, 1, 2, 3, 4}, true, false, false},
        {6, 0, 0, {}, {6}, {0, 1, 2, 3, 4, 5}, false, true, false},
        {7, 0, 0, {}, {}, {0, 1, 2, 3, 4, 5, 6}, false, true, false},
        {8, 1, 0, {}, {11, 12, 13}, {0, 1, 2, 3, 4, 5, 6}, false, true, false},
        {8, 1, 1, {{"Sylvark_MiddleLeft", 1}}, {13}, {0, 1, 2, 3, 4, 5, 6, 7}, false, true, false},
        {8, 2, 0, {}, {7, 8, 9, 10, 11, 12, 13}, {0, 1, 2, 3, 4, 5, 6}, false, true, true},
        {8, 2, 0, {{"Sylvark_MiddleLeft", 1}, {"Sylvark_TopRight", 2}}, {7, 8, 10, 11, 13}, {0, 1, 2, 3, 4, 5, 6}, false, true, true},
        {8, 2, 1, {{"Sylvark_MiddleLeft", 1}, {"Sylvark_TopRight", 2}}, {7, 8, 10, 13}, {0, 1, 2, 3, 4, 5, 6, 7}, false, true, true},
        {8, 0, 0, {}, {}, {0, 1, 2, 3, 4, 5, 6}, false, true, false},
    };
    for (const auto& c : cases) {
        // Each row runs from both starting states, since a barrier that already happens to be
        // right would hide a missing switch on or off.
        for (bool barriersShown : {false, true}) {
            SCOPED_TRACE("stage " + std::to_string(c.stage) + " keep " + std::to_string(c.keep) + " yard " +
                         std::to_string(c.smallYard) + " towers " + std::to_string(c.towers.size()) +
                         (barriersShown ? " barriers shown" : " barriers hidden"));
            // The store outlives a launch, so without this the towers and the keep of one row
            // would leak into the next.
            eng::Prefs::instance().deleteAll();
            PlayeData::SetFirstLanding(1);
            PlayeData::SetBuildStage(c.stage);
            PlayeData::SetMainBasel(c.keep);
            PlayeData::SetLoggingYardData(c.smallYard);
            for (const auto& [slot, kind] : c.towers) PlayeData::SetBartizanBase(kind, slot);
            Home& h = launch(barriersShown);
            EXPECT_EQ(h.shownPads(), c.pads);
            EXPECT_EQ(h.shownBuildings(), c.buildings);
            EXPECT_EQ(h.wall->activeSelf(), c.wall);
            EXPECT_EQ(h.wall1->activeSelf(), c.wall1);
            EXPECT_EQ(h.wall2->activeSelf(), c.wall2);
            // Kind 1 appears as Bartizan1 and kind 2 as Bartizan3, so the two names together count
            // the restored towers.
            EXPECT_EQ(named("Bartizan1").size() + named("Bartizan3").size(), c.towers.size());
            EXPECT_EQ(h.treeAds->activeSelf(), c.stage >= 1);
        }
    }
}

TEST_F(FlowTest, WatchtowersAreRestoredUnderTheirSlotsByKind) {
    const char* slots[] = {"Sylvark_TopLeft", "Sylvark_LowerLeft", "Sylvark_TopRight",
                           "Sylvark_lowerRight", "Sylvark_MiddleLeft", "Sylvark_MiddleRight"};
    // Entry i belongs to slots[i] and h.anchors[i], and 0 means an empty slot. TopRight and
    // MiddleRight are empty, which leaves pads 9 and 13 open; pad 11 is open because no small yard
    // is stored.
    const int kinds[] = {1, 2, 0, 2, 1, 0};
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetMainBasel(2);
    for (int i = 0; i < 6; ++i) PlayeData::SetBartizanBase(kinds[i], slots[i]);
    Home& h = launch();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(slots[i]);
        const auto& children = h.anchors[i]->transform().children();
        if (kinds[i] == 0) {
            EXPECT_TRUE(children.empty());
            continue;
        }
        ASSERT_EQ(children.size(), 1u);
        GameObject& tower = children[0]->gameObject();
        EXPECT_EQ(tower.name(), kinds[i] == 1 ? "Bartizan1" : "Bartizan3");
        EXPECT_TRUE(near(tower.transform().localPosition(), {0, 0, 0}));
        EXPECT_TRUE(near(tower.transform().position(), h.anchors[i]->transform().position()));
        // Its own orientation is kept, not the anchor's.
        EXPECT_NEAR(tower.transform().eulerAngles().y, kinds[i] == 1 ? 30.0f : 60.0f, 1e-3f);
    }
    // Pads 7..10 open only for the empty slots among TopLeft, LowerLeft, TopRight, lowerRight.
    EXPECT_EQ(h.shownPads(), (Ints{9, 11, 13}));
}

TEST_F(FlowTest, LoadBartizanWithAnUnknownSlotOrKind) {
    Home& h = launch();
    // The tower is still made for a name that matches no slot, but it gets no parent and stays at
    // the origin.
    h.gm->LoadBartizan(2, "Sylvark_LowerRight");  // not a slot name (capital L)
    auto towers = named("Bartizan3");
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_EQ(towers[0]->transform().parent(), nullptr);
    EXPECT_TRUE(near(towers[0]->transform().position(), {0, 0, 0}));
    // The slot is valid here and the kind is not: only kinds 1 and 2 produce a tower, so 0 and 3
    // must add nothing under the anchor.
    h.gm->LoadBartizan(0, "Sylvark_TopLeft");
    h.gm->LoadBartizan(3, "Sylvark_TopLeft");
    EXPECT_TRUE(h.anchors[0]->transform().children().empty());
    EXPECT_EQ(named("Bartizan1").size(), 0u);
}

TEST_F(FlowTest, AShortPadOrBuildingListIsNotOverrun) {
    PlayeData::SetFirstLanding(1);
    PlayeData::SetBuildStage(8);
    PlayeData::SetMainBasel(2);
    world.emplace();
    home.emplace(world->scene());
    // Cut after wake-up and before start does the restoring. Five pads end at index 4, so none of
    // the pads 7 to 13 that keep 2 would open exists.
    home->gm->Foundation.resize(5);
    home->gm->Architecture.resize(3);
    world->step();
    EXPECT_EQ(home->shownBuildings(), (Ints{0, 1}));  // the last entry is never shown by the stage loop
    EXPECT_TRUE(home->shownPads().empty());
}

TEST_F(FlowTest, TheDroppedLogPileAppearsOnlyWhenLogsWereDropped) {
    Home& h0 = launch();
    EXPECT_TRUE(named("GetTree3").empty());
    (void)h0;
    quit();
    // Stored between the sessions, so the pile has to come from the start-up and not from an event
    // during play.
    PlayeData::SetDropTree(4);
    launch();
    auto piles = named("GetTree3");
    ASSERT_EQ(piles.size(), 1u);
    EXPECT_TRUE(near(piles[0]->transform().position(), {-9.12f, 0, -1.59f}));
    home->gm->GetTree3();
    EXPECT_EQ(named("GetTree3").size(), 1u) << "the pile lying there takes the logs of a second entry";
}

// --- back display ---------------------------------------------------------------------------

TEST_F(FlowTest, SpendingLogsHidesTheTopLogOnlyWithinAFullStack) {
    // Two more logs than the back has room for: 20 are held and 18 are shown.
    PlayeData::SetTree(20);
    Home& h = launch();
    ASSERT_EQ(h.shownBackLogs(), 18);
    h.gm->SetBackTree(19);
    EXPECT_EQ(h.shownBackLogs(), 18);
    // The argument 19 still fills all 18 places, so nothing was hidden; 18 is the first value that
    // hides one, at index 17.
    h.gm->SetBackTree(18);
    EXPECT_EQ(h.shownBackLogs(), 17);
    EXPECT_FALSE(h.backLogs[17]->activeSelf());
    // A gap in the stack: the highest visible one goes.
    h.backLogs[16]->setActive(false);
    h.backLogs[17]->setActive(true);
    // One call hides a single log, the highest visible one, and does not cut the stack down to 10.
    // Picking by the visible count, 17, would hit the gap at index 16.
    h.gm->SetBackTree(10);
    EXPECT_FALSE(h.backLogs[17]->activeSelf());
    EXPECT_TRUE(h.backLogs[15]->activeSelf());
    h.gm->ClearBackTree();
    EXPECT_EQ(h.shownBackLogs(), 0);
    h.gm->SetBackTree(0);  // nothing visible: nothing changes
    EXPECT_EQ(h.shownBackLogs(), 0);
}

TEST_F(FlowTest, CollectingDroppedLogsMovesThemIntoTheHeldLogsAndTheBack) {
    PlayeData::SetTree(5);
    PlayeData::SetDropTree(7);
    Home& h = launch();
    ASSERT_EQ(h.shownBackLogs(), 5);
    // The 7 dropped logs join the 5 held ones, and 12 still fits on the back, so count and display
    // agree.
    h.gm->GetCopyTree();
    EXPECT_EQ(PlayeData::GetTree(), 12);
    EXPECT_EQ(PlayeData::GetDropTree(), 0);
    EXPECT_EQ(h.shownBackLogs(), 12);
    // Read again after the session ends, which shows that closing it does not write older counts
    // over the new ones.
    quit();
    EXPECT_EQ(PlayeData::GetTree(), 12);
    EXPECT_EQ(PlayeData::GetDropTree(), 0);
}

TEST_F(FlowTest, PauseIsPassedToTheAdService) {
    Home& h = launch();
    // The launch has already left entries such as the init call, and the list is compared as a
    // whole below.
    net->calls.clear();
    h.gm->OnApplicationPause(true);
    h.gm->OnApplicationPause(false);
    EXPECT_EQ(net->calls, (std::vector<std::string>{"pause(true)", "pause(false)"}));
}

TEST_F(FlowTest, ASecondManagerLeavesTheSharedInstance) {
    Home& h = launch();
    // A second manager neither takes over the instance nor starts the ad service again, so the
    // init count stays at 1.
    auto* other = world->create("second")->addComponent<GameManger>();
    EXPECT_EQ(GameManger::_instance.get(), h.gm);
    EXPECT_NE(other, h.gm);
    EXPECT_EQ(net->count("init(00000000)"), 1);
}
