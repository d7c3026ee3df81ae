// Logging yards: capacity and prices by level, filling, offline production from the saved wall
// clock (none, an hour, a clock set back, an unreadable time, a first start), collection, and
// upgrades for gold or for a rewarded video.
#include "tests/wood/YardKit.h"

#include "game/core/MessageCenter.h"
#include "game/core/MessageName.h"

#include "game/wood/LoggingFieldTree.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace hometest {
namespace {

using namespace Sylvark;

// One row of the level table. The name also becomes the test's suffix, so it may hold just
// letters, digits and underscores.
struct LevelCase {
    const char* name;
    int type, level, capacity, price;
};

// A plain parameterized test is enough here, because both functions are static and need no scene.
class YardLevels : public ::testing::TestWithParam<LevelCase> {};

// The price takes no yard type, so a main and a small yard of the same level cost the same to
// upgrade.
TEST_P(YardLevels, CapacityAndUpgradePriceFollowTheLevel) {
    const LevelCase& c = GetParam();
    EXPECT_EQ(LoggingField::Capacity(c.type, c.level), c.capacity);
    EXPECT_EQ(LoggingField::UpgradePrice(c.level), c.price);
}

// Both values grow by their base with each level: a main yard at level 2 holds 120 * 3 = 360 logs
// and asks 20 * 3 = 60 gold. In the last row level + 1 is exactly the largest int, so multiplying
// it would overflow, and the result must stop at that largest value.
INSTANTIATE_TEST_SUITE_P(Table, YardLevels,
                         ::testing::Values(LevelCase{"main_0", 0, 0, 120, 20}, LevelCase{"main_1", 0, 1, 240, 40},
                                           LevelCase{"main_2", 0, 2, 360, 60}, LevelCase{"small_0", 1, 0, 600, 20},
                                           LevelCase{"small_1", 1, 1, 1200, 40},
                                           LevelCase{"huge_level_saturates", 0, 2147483646, 2147483647, 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- offline production ---------------------------------------------------------------------

struct OfflineCase {
    const char* name;
    int secondsAway;         // saved time = now - this (negative: the clock was set back)
    const char* savedText;   // used instead when set
    int stockAfterStart;
};

// The fixture already brings the test base class with it, so just the parameter interface is added
// here.
class YardOffline : public YardTest, public ::testing::WithParamInterface<OfflineCase> {};

// The order matters: the saved time and the clock must be settled before the yard is built,
// because its first frame reads them to work out the stock.
TEST_P(YardOffline, TheFirstFrameShowsWhatWasProducedWhileAwayAndCollectingPaysExactlyThat) {
    const OfflineCase& c = GetParam();
    if (c.savedText) PlayeData::SetTimeNowData(c.savedText);
    else if (c.secondsAway >= 0) setSavedTime(secondsBefore(clock, c.secondsAway));
    else {
        setSavedTime(clock);
        // For -3600 the saved time stays at 12:00 and the clock moves to 11:00. The fixture's wall
        // clock reads this same variable, so the yard sees the change.
        clock = secondsBefore(clock, -c.secondsAway);  // the clock now reads earlier than the saved time
    }
    // Filling 120 slots in 300 s takes 2.5 s a log, so 100 s away gives 40 logs. An hour would
    // give 1440 and is cut to 120.
    makeYard(0, 300.0f);
    step();
    EXPECT_EQ(stock(), c.stockAfterStart);
    EXPECT_EQ(label(), std::to_string(c.stockAfterStart) + "/120");
    // The saved text is replaced even if it could not be read, so a corrupt time costs the
    // production of one absence and not of later ones.
    EXPECT_EQ(PlayeData::GetTimeNowData(), DateTimeText::Format(clock)) << "the yard saves the time every frame";
    const int before = PlayeData::GetTree();
    walkIn();
    EXPECT_EQ(PlayeData::GetTree() - before, c.stockAfterStart);
    EXPECT_EQ(home->user->TreeNum(), PlayeData::GetTree());
    EXPECT_EQ(label(), "0/120") << "the count starts again from 0";
}

// Rows with a saved text leave secondsAway at 0, and it is not used. The earliest possible time
// counts as a very long absence and fills the yard, while an unreadable or future time gives
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, YardOffline,
    ::testing::Values(OfflineCase{"no_time_away", 0, nullptr, 0}, OfflineCase{"hundred_seconds", 100, nullptr, 40},
                      OfflineCase{"an_hour_fills_to_capacity_only", 3600, nullptr, 120},
                      OfflineCase{"first_start_ever_is_full", 0, DateTimeText::MinValue, 120},
                      OfflineCase{"clock_set_back_an_hour", -3600, nullptr, 0},
                      OfflineCase{"corrupt_saved_time", 0, "yesterday-ish", 0},
                      OfflineCase{"far_future_saved_time", 0, "9999-12-31 23:59:59", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The saved time is 14:00 against a clock at 12:00, so the time away would be negative.
TEST_F(YardTest, AClockSetBackIsLoggedAndProducesNothing) {
    Sylvark::LocalDateTime later = clock;
    later.hour += 2;
    setSavedTime(later);
    makeYard();
    step();
    EXPECT_EQ(stock(), 0);
    bool logged = false;
    for (const auto& line : eng::Log::captured()) logged |= line.find("earlier than the last saved time") != std::string::npos;
    EXPECT_TRUE(logged);
}

// --- filling and collecting -----------------------------------------------------------------

TEST_F(YardTest, TheSmallYardFillsOneLogASecondUpToItsCapacity) {
    setSavedTime(clock);
    // Type 1 at level 0 holds 600 logs.
    makeYard(1);
    step();
    run(100.0);
    EXPECT_NEAR(stock(), 100, 1);
    // makeYard passed in its default of 300, so the yard itself must have put 600 s in its place
    // for this type.
    EXPECT_EQ(yard->duration, 600.0f);
    // 100 + 510 = 610 s, just past the 600 s a full yard needs.
    run(510.0);
    // While the yard fills, CurrIndex is 0 and stock() falls back to currTime. Reading CurrIndex
    // directly shows that the full count has been moved there.
    EXPECT_EQ(yard->CurrIndex, 600);
    EXPECT_EQ(label(), "600/600");
}

TEST_F(YardTest, CollectingWhileFillingPaysTheShownCountAndLightsTheBack) {
    setSavedTime(clock);
    makeYard(0, 300.0f);
    step();
    // At 2.5 s a log, 75 s make 30. The exact count is kept from stock(), because the payout must
    // match what was shown and not the estimate.
    run(75.0);
    const int shown = stock();
    EXPECT_NEAR(shown, 30, 1);
    walkIn();
    EXPECT_EQ(PlayeData::GetTree(), shown);
    EXPECT_EQ(home->litBackLogs(), 18) << "the back shows a full stack for 18 logs or more";
    EXPECT_TRUE(ui->LoggingFieldTips->activeSelf() == false) << "walking away hides the panel";
    EXPECT_EQ(panel->Type, 0);
}

TEST_F(YardTest, UpgradingWhileFillingRaisesTheLabelAtOnceAndTheStockAtTheEnd) {
    setSavedTime(clock);
    makeYard(0, 300.0f);
    step();
    setGold(100);
    run(30.0);
    // Nobody walked in to open the panel, so the test itself chooses the main yard as the one to
    // upgrade.
    panel->Type = 0;
    panel->OnLevel();
    EXPECT_EQ(PlayeData::GetLoggingField(), 1);
    EXPECT_EQ(PlayeData::GetGold(), 80);
    step(2);
    // The part from the slash on is compared alone, since the count before it keeps changing while
    // the yard fills.
    EXPECT_EQ(label().substr(label().find('/')), "/240");
    // 30 + 290 = 320 s passes the 300 s fill, which then ends at the new capacity of 240 instead
    // of 120.
    run(290.0);
    EXPECT_EQ(yard->CurrIndex, 240);
}

TEST_F(YardTest, ProducedLogsRestInSlotsAndFlyToTheHeroOnCollection) {
    eng::Resources::registry().registerPrefab("Sylvark/Tree/LoggingFieldTree", [](eng::Scene& s) {
        eng::GameObject* g = s.createObject("LoggingFieldTree");
        g->addComponent<LoggingFieldTree>();
        return g;
    });
    setSavedTime(clock);
    makeYard();
    step();
    // Logs are made by direct calls, so the test need not wait for the filling to produce them.
    for (int i = 0; i < 3; ++i) yard->sylvark();
    EXPECT_EQ(yard->LoadTreeIndex, 3);
    run(2.0);
    ASSERT_EQ(yard->TreeObj[0]->transform().childCount(), 1) << "the first log settled into the first slot";
    auto* log = yard->TreeObj[0]->transform().child(0)->gameObject().getComponent<LoggingFieldTree>();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->IsStop);
    // The handle tells whether the log still exists after the steps below, which a plain pointer
    // could not.
    eng::Handle<LoggingFieldTree> h(log);
    // The yard's box ends at z = -2, so the hero stands 0.3 in front of its face, close enough to
    // touch it with his own body.
    home->moveHero(eng::Vec3(0, 0, -2.3f));
    step(2);
    EXPECT_EQ(yard->LoadTreeIndex, 0);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->IsCollision);
}

// A hero who fell and came back is a new object: logs already flying from the yard make for
// the new hero's head, never for the old one's.
TEST_F(YardTest, LogsInFlightFollowAHeroMadeAgainAfterADeath) {
    eng::Resources::registry().registerPrefab("Sylvark/Tree/LoggingFieldTree", [](eng::Scene& s) {
        eng::GameObject* g = s.createObject("LoggingFieldTree");
        g->addComponent<LoggingFieldTree>();
        return g;
    });
    setSavedTime(clock);
    makeYard();
    step();
    yard->sylvark();
    run(2.0);
    ASSERT_EQ(yard->TreeObj[0]->transform().childCount(), 1);
    eng::Handle<LoggingFieldTree> log(yard->TreeObj[0]->transform().child(0)->gameObject().getComponent<LoggingFieldTree>());
    ASSERT_TRUE(log);
    home->moveHero(eng::Vec3(0, 0, -2.3f));
    // A single step starts the log's flight but leaves it in the air, so the hero can be replaced
    // while it is under way.
    step();
    ASSERT_TRUE(log && log->IsCollision);

    scene().destroy(&home->hero->gameObject());
    step();
    eng::GameObject* again = scene().createObject("Player");
    again->setTag("Player");
    auto* hero = again->addComponent<Sylvark::PlayerController>();
    eng::GameObject* head = scene().createObject("head", &again->transform());
    head->transform().setLocalPosition(eng::Vec3(0, 1.7f, 0));
    hero->head = &head->transform();
    // The new hero stands far from where the old one fell, so a log still aiming at the old place
    // would not come nearer to this head.
    again->transform().setPosition(eng::Vec3(30, 0, 30));
    step();
    ASSERT_TRUE(log);
    // The head stays still from here on, so a shorter distance can come only from the log's own
    // movement.
    const float before = eng::distance(log->transform().position(), head->transform().position());
    step(10);
    ASSERT_TRUE(log);
    EXPECT_LT(eng::distance(log->transform().position(), head->transform().position()), before);
}

// --- upgrades -------------------------------------------------------------------------------

TEST_F(YardTest, BelowThePriceTheGoldUpgradeIsGreyedOutAndDoesNothing) {
    setSavedTime(clock);
    makeYard();
    step();
    // One below the level 0 price of 20.
    setGold(19);
    ui->LoggingFieldTips->setActive(true);
    step();
    EXPECT_FALSE(upBut->interactable);
    // Calling the method directly bypasses the greyed button, so the method must check the price
    // itself.
    panel->OnLevel();
    EXPECT_EQ(PlayeData::GetLoggingField(), 0);
    EXPECT_EQ(PlayeData::GetGold(), 19);
}

TEST_F(YardTest, AVideoUpgradeTakesNoGoldAndOnlyARewardedVideoUpgrades) {
    setSavedTime(clock);
    makeYard();
    step();
    setGold(5);
    // No video at all: nothing now, nothing after the retry.
    net->videoAvailable = false;
    panel->OnAds();
    run(7.0);
    EXPECT_EQ(PlayeData::GetLoggingField(), 0);
    // A video closed before its end grants nothing.
    net->videoAvailable = true;
    panel->OnAds();
    // The count is 1, so the attempt without a video did not reach the show call.
    EXPECT_EQ(net->count("showRewardedVideo"), 1);
    net->onRewardedVideoAdClosed.fire();
    step();
    EXPECT_EQ(PlayeData::GetLoggingField(), 0);
    // Watched to the end.
    panel->OnAds();
    // The upgrade is checked without a step in between, so it has to happen inside the reward
    // callback.
    net->onRewardedVideoAdRewarded.fire(AdPlacement{"DefaultRewardedVideo", "Free", 1});
    EXPECT_EQ(PlayeData::GetLoggingField(), 1);
    EXPECT_EQ(PlayeData::GetGold(), 5);
    EXPECT_EQ(home->user->LoggingLevel(), 1);
}

TEST_F(YardTest, EveryThirdMainYardLevelShowsAnInterstitialAndSoDoesASmallYardUpgradeAtMainLevelZero) {
    setSavedTime(clock);
    makeYard();
    step();
    setGold(1000);
    net->interstitialReady = true;
    panel->Type = 1;
    panel->OnLevel();
    EXPECT_EQ(PlayeData::GetMinLoggingField(), 1);
    EXPECT_EQ(net->count("showInterstitial"), 1);
    panel->Type = 0;
    for (int i = 0; i < 3; ++i) {
        // An interstitial is made ready before every upgrade, so when none is shown the reason is
        // the level and not a missing ad.
        net->interstitialReady = true;
        panel->OnLevel();
    }
    EXPECT_EQ(PlayeData::GetLoggingField(), 3);
    EXPECT_EQ(net->count("showInterstitial"), 2) << "levels 1 and 2 show none, level 3 one";
    // The small yard's upgrade costs 20, then the main yard's three cost 20, 40 and 60, which
    // leaves 860.
    EXPECT_EQ(PlayeData::GetGold(), 1000 - 20 - 20 - 40 - 60);
}

} // namespace
} // namespace hometest
