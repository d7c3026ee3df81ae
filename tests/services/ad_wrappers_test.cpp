/*
 * Runs the ad and analytics wrappers against a scripted ad network and a recording backend, then
 * compares the calls and report lines they leave behind. A test calls IronManager or one of the
 * script singletons, fires the network's events by hand and steps the world for whatever depends
 * on time. The fixture holds the service clock at 1700000000, so order numbers are predictable,
 * while scene time advances 0.02 s per frame. Start-up itself records calls and lines, so tests
 * that compare whole lists call iron() first and clear the lists afterwards.
 */
#include "ServicesFixture.h"

#include "game/services/analytics/TdScenes.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <chrono>
#include <map>

#include <string>
#include <vector>

using eng::Log;
using Lines = std::vector<std::string>;

namespace {
// Sent with the rewarded-video click and reward events; its amount and name reach the log as "5
// Coins".
const AdPlacement kPlacement{"DefaultRewardedVideo", "Coins", 5};
}

// --- start-up -------------------------------------------------------------------------------

TEST_F(ServicesTest, InitStartsAnalyticsThenTheNetworkThenTheFormatsOnlyOnce) {
    IronManager& m = iron();
    EXPECT_TRUE(m.isInit);
    EXPECT_EQ(m.appKey, kAppKey);
    EXPECT_EQ(m.sdkVer, "v1.9.3");
    EXPECT_EQ(analytics->lines, (Lines{std::string("start ") + kAppId + " play.example.com", "profile device"}));
    // The comparison is ordered: both set-up calls must precede init, and the first interstitial
    // is requested only after it. That load belongs to start-up, so a test counting loads has to
    // clear the list first.
    EXPECT_EQ(net->calls, (Lines{"clientSideCallbacks(true)", "validateIntegration", std::string("init(") + kAppKey + ")",
                                 "loadInterstitial"}));
    EXPECT_EQ(net->onInterstitialAdReady.size(), 1u);
    EXPECT_EQ(net->onRewardedVideoAdRewarded.size(), 1u);
    EXPECT_EQ(net->onBannerAdLoaded.size(), 1u);
    EXPECT_EQ(net->onOfferwallAdCredited.size(), 1u);
    for (const char* name : {"IronManager", "TdScenes", "ShowInterstitialScript", "ShowRewardedVideoScript"})
        EXPECT_TRUE(world.scene().find(name)) << name;

    // Both ways back into Init must do nothing: the four network calls and two analytics lines
    // above stay the totals, and each event keeps a single handler. A second handler would pay
    // every reward twice.
    m.Init();
    IronManager::Instance()->Init();
    EXPECT_EQ(net->calls.size(), 4u);
    EXPECT_EQ(analytics->lines.size(), 2u);
    EXPECT_EQ(net->onRewardedVideoAdRewarded.size(), 1u) << "handlers subscribed twice";
    // The service ids never reach the log in full.
    EXPECT_FALSE(Log::contains(kAppKey));
    EXPECT_FALSE(Log::contains(kAppId));
}

TEST_F(ServicesTest, InstanceAdoptsTheExistingObjectOrComponent) {
    // A bare object with the right name is enough: Instance puts its component on that object
    // instead of creating a second one, and later calls return the same pointer.
    auto* named = world.create("IronManager");
    IronManager* m = IronManager::Instance();
    EXPECT_EQ(&m->gameObject(), named);
    EXPECT_EQ(IronManager::Instance(), m);

    // In a fresh world the lookup goes by component, so an instance on an object with an unrelated
    // name is found too.
    eng::test::TestWorld other;
    auto* existing = other.create("holder")->addComponent<TdScenes>();
    EXPECT_EQ(TdScenes::Instance(), existing);
}

// The ad network outlives a scene, so handlers left from the previous manager would pile up with
// each scene change. The first world is still alive here, and the count must nevertheless stay at
// one.
TEST_F(ServicesTest, ASecondSceneTakesOverTheSubscriptions) {
    iron();
    {
        eng::test::TestWorld next;
        IronManager::Instance()->Init();
        EXPECT_EQ(net->onRewardedVideoAdRewarded.size(), 1u);
    }
}

// --- banner ---------------------------------------------------------------------------------

TEST_F(ServicesTest, BannerRequestsCountAndLoadAtTheGivenEdge) {
    IronManager& m = iron();
    net->calls.clear();
    analytics->lines.clear();
    m.showBanner(IronManager::Banner_TOP);
    m.showBanner(IronManager::Banner_BOTTOM);
    // An edge that is neither top nor bottom still counts as a request but loads nothing, hence
    // three events against two loadBanner calls.
    m.showBanner(2);
    m.bannerVisible(false);
    m.bannerVisible(true);
    EXPECT_EQ(net->calls, (Lines{"loadBanner(top)", "loadBanner(bottom)", "hideBanner", "displayBanner"}));
    EXPECT_EQ(analytics->lines, (Lines(3, "event 横幅 请求=1")));
    net->onBannerAdLoadFailed.fire({606, "no fill"});
    EXPECT_TRUE(Log::contains("606"));
    EXPECT_TRUE(Log::contains("no fill"));
}

// --- interstitial ---------------------------------------------------------------------------

TEST_F(ServicesTest, ReadyInterstitialShowsAtOnceWithChargeAndEvent) {
    // Start-up has already asked for an interstitial; clearing the calls makes the later count of
    // one load belong to this show alone.
    iron();
    net->calls.clear();
    analytics->lines.clear();
    net->interstitialReady = true;
    int shown = 0, closed = 0;
    ShowInterstitialScript::Instance()->ShowInterstitialButtonClicked([&] { ++shown; }, [&] { ++closed; });
    EXPECT_EQ(net->calls, (Lines{"showInterstitial"}));
    // The shown callback has run by the time the call returns, without waiting for the network's
    // show event; that event later adds only the next load.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(analytics->lines, (Lines{"charge 1700000000 插屏 1.000000 CNY 1.000000 AD", "event 插屏 展示=1"}));

    net->onInterstitialAdShowSucceeded.fire();
    EXPECT_EQ(net->count("loadInterstitial"), 1) << "a shown interstitial loads the next";
    net->onInterstitialAdClicked.fire();
    net->onInterstitialAdClosed.fire();
    // One click and one close leave the close callback run twice, so code passed here must
    // tolerate repeated calls for a single ad.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(shown, 1);
}

// The callbacks live in one static slot shared by all interstitial shows. showChaping empties it,
// so a close event arriving afterwards cannot run the callback of the earlier show.
TEST_F(ServicesTest, ShowChapingRunsNoCallbacksAndReplacesEarlierOnes) {
    IronManager& m = iron();
    int closed = 0;
    net->interstitialReady = true;
    ShowInterstitialScript::Instance()->ShowInterstitialButtonClicked(nullptr, [&] { ++closed; });
    // Set again so that the second show takes the immediate path, whatever the first one did to
    // the flag.
    net->interstitialReady = true;
    m.showChaping();
    net->onInterstitialAdClosed.fire();
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(ShowInterstitialScript::IntersCloseCallback);
    EXPECT_EQ(net->count("showInterstitial"), 2);
}

// The wait is fixed: the ready event at 3 s does not bring the show forward. Checks fall at 3.0 +
// 2.9 = 5.9 s and, after another 0.2 s, at 6.1 s, five frames either side of the mark.
TEST_F(ServicesTest, InterstitialNotReadyLoadsAtOnceAndShowsAtTheSixSecondMark) {
    IronManager& m = iron();
    net->calls.clear();
    analytics->lines.clear();
    m.showChaping();
    EXPECT_EQ(net->calls, (Lines{"loadInterstitial"}));
    world.run(3.0);
    net->interstitialReady = true;  // the load completes within the wait
    net->onInterstitialAdReady.fire();
    world.run(2.9);
    EXPECT_EQ(net->count("showInterstitial"), 0) << "shown before the 6 seconds were up";
    world.run(0.2);
    EXPECT_EQ(net->count("showInterstitial"), 1);
    EXPECT_EQ(analytics->count("charge 1700000000 插屏 1.000000 CNY 1.000000 AD"), 1);
    EXPECT_EQ(analytics->count("event 插屏 展示=1"), 1);
    // The prefix count also catches a charge under another order number, which the exact match
    // above would miss.
    EXPECT_EQ(analytics->countPrefix("charge"), 1);
}

TEST_F(ServicesTest, InterstitialStillNotReadyIsDroppedWithoutFurtherRetry) {
    IronManager& m = iron();
    net->calls.clear();
    analytics->lines.clear();
    Log::clearCaptured();
    m.showChaping();
    net->onInterstitialAdLoadFailed.fire({509, "No fill"});
    // Five times the six-second wait, so a second or third attempt would show up in the calls.
    world.run(30.0);
    EXPECT_EQ(net->calls, (Lines{"loadInterstitial"})) << "a failed load is not retried, nothing is shown";
    EXPECT_TRUE(analytics->lines.empty());
    EXPECT_TRUE(Log::contains("still not ready"));
}

TEST_F(ServicesTest, FailedShowLoadsTheNext) {
    iron();
    net->calls.clear();
    // Of these three events only one may lead to a load: a failed show has used up its ad, while
    // opened and ready must not request another.
    net->onInterstitialAdShowFailed.fire({520, "show failed"});
    net->onInterstitialAdOpened.fire();
    net->onInterstitialAdReady.fire();
    EXPECT_EQ(net->calls, (Lines{"loadInterstitial"}));
    EXPECT_TRUE(Log::contains("520"));
}

// --- rewarded video -------------------------------------------------------------------------

TEST_F(ServicesTest, RewardCallbackRunsOnlyOnTheRewardEvent) {
    IronManager& m = iron();
    net->videoAvailable = true;
    analytics->lines.clear();
    int rewards = 0;
    m.showVideo([&] { ++rewards; });
    EXPECT_EQ(net->count("showRewardedVideo"), 1);
    EXPECT_EQ(analytics->lines, (Lines{"event 视频 展示=1"}));

    // Every other event of a video's life, including ended and closed, must neither pay out nor
    // add a report line. Watching to the end is not the reward; only the network's reward event
    // is.
    net->onRewardedVideoAdOpened.fire();
    net->onRewardedVideoAdStarted.fire();
    net->onRewardedVideoAvailabilityChanged.fire(false);
    net->onRewardedVideoAdClicked.fire(kPlacement);
    net->onRewardedVideoAdEnded.fire();
    net->onRewardedVideoAdShowFailed.fire({520, "failed"});
    net->onRewardedVideoAdClosed.fire();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(analytics->lines.size(), 1u);

    net->onRewardedVideoAdRewarded.fire(kPlacement);
    EXPECT_EQ(rewards, 1);
    // The charge is booked before the success event, and the order of these lines is part of the
    // check.
    EXPECT_EQ(analytics->lines, (Lines{"event 视频 展示=1", "charge 1700000000 视频 1.000000 CNY 1.000000 AD",
                                       "event 视频 激励成功=1"}));
    EXPECT_TRUE(Log::contains("5 Coins"));
}

// There is one callback slot: a new request overwrites it, and a reward does not empty it. Two
// requests followed by two rewards therefore give "second" twice and "first" never.
TEST_F(ServicesTest, OnlyTheLastCallbackRunsAndALateRewardRunsItAgain) {
    IronManager& m = iron();
    net->videoAvailable = true;
    Lines got;
    m.showVideo([&] { got.push_back("first"); });
    m.showVideo([&] { got.push_back("second"); });
    net->onRewardedVideoAdRewarded.fire(kPlacement);
    EXPECT_EQ(got, (Lines{"second"}));
    net->onRewardedVideoAdRewarded.fire(kPlacement);  // late or repeated SDK event
    EXPECT_EQ(got, (Lines{"second", "second"}));
}

// The outer callback overwrites the slot from inside its own call, so the callable being run has
// to survive its replacement. The first reward runs outer and stores inner; the second runs inner,
// leaving both counts at 1.
TEST_F(ServicesTest, ACallbackAskingForAnotherVideoIsSafe) {
    IronManager& m = iron();
    net->videoAvailable = true;
    int outer = 0, inner = 0;
    m.showVideo([&] {
        ++outer;
        IronManager::Instance()->showVideo([&] { ++inner; });  // replaces the running callback
    });
    net->onRewardedVideoAdRewarded.fire(kPlacement);
    net->onRewardedVideoAdRewarded.fire(kPlacement);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(ServicesTest, VideoNotAvailableRetriesOnceAfterSixSecondsWithoutTheShownEvent) {
    IronManager& m = iron();
    analytics->lines.clear();
    int rewards = 0;
    m.showVideo([&] { ++rewards; });
    EXPECT_EQ(net->count("showRewardedVideo"), 0);
    world.run(5.9);
    // Made available only just before the deadline, so the show can come from the delayed check
    // alone and not from the first attempt.
    net->videoAvailable = true;
    EXPECT_EQ(net->count("showRewardedVideo"), 0);
    world.run(0.2);
    EXPECT_EQ(net->count("showRewardedVideo"), 1);
    EXPECT_TRUE(analytics->lines.empty()) << "no 展示 event on the delayed path";
    EXPECT_EQ(rewards, 0);
}

TEST_F(ServicesTest, VideoNeverAvailableShowsNothingAndGrantsNothing) {
    IronManager& m = iron();
    Log::clearCaptured();
    int rewards = 0;
    m.showVideo([&] { ++rewards; });
    // Long enough for several six-second waits; after the single delayed check the request is
    // given up, and the callback has not run.
    world.run(30.0);
    EXPECT_EQ(net->count("showRewardedVideo"), 0);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Log::contains("still not available"));
}

// --- charges --------------------------------------------------------------------------------

TEST_F(ServicesTest, ABookedChargeIsReportedPaidThreeTimesAboutThreeSecondsApart) {
    iron();
    TdScenes* td = TdScenes::Instance();
    net->onRewardedVideoAdRewarded.fire(kPlacement);
    // The value is the number of paid reports still owed for that order; the entry goes away once
    // it has been used up.
    EXPECT_EQ(td->ChargeDic, (std::map<std::string, int>{{"1700000000", 3}}));

    std::vector<double> paidAt;
    // The loop would accept a fourth report, and 14 s reaches past 12 s, when one would be due.
    // Stopping at three would hide an extra report.
    for (int frame = 0; frame < 700 && paidAt.size() < 4; ++frame) {  // 14 s of 0.02 s steps
        // Comparing the count around one step dates each report to the frame that sent it.
        const size_t before = analytics->count("paid 1700000000");
        world.step();
        if (static_cast<size_t>(analytics->count("paid 1700000000")) > before) paidAt.push_back(world.scene().time().time);
    }
    ASSERT_EQ(paidAt.size(), 3u);
    EXPECT_NEAR(paidAt[0], 3.0, 0.1);
    EXPECT_NEAR(paidAt[1] - paidAt[0], 3.0, 0.1);
    EXPECT_NEAR(paidAt[2] - paidAt[1], 3.0, 0.1);
    EXPECT_TRUE(td->ChargeDic.empty());
}

// Orders are named after the second they are booked in, and a name already taken gets a suffix:
// the first video has the plain number, the interstitial "-2" and the second video "-3". A shared
// name would merge their countdowns and lose reports.
TEST_F(ServicesTest, ChargesInTheSameSecondAreBothReportedAndNeitherBlocksTheAd) {
    IronManager& m = iron();
    TdScenes* td = TdScenes::Instance();
    int rewards = 0;
    net->videoAvailable = true;
    m.showVideo([&] { ++rewards; });
    net->onRewardedVideoAdRewarded.fire(kPlacement);
    net->interstitialReady = true;
    m.showChaping();  // same second
    net->onRewardedVideoAdRewarded.fire(kPlacement);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(net->count("showInterstitial"), 1);
    EXPECT_EQ(td->ChargeDic, (std::map<std::string, int>{{"1700000000", 3}, {"1700000000-2", 3}, {"1700000000-3", 3}}));
    EXPECT_EQ(analytics->count("charge 1700000000-2 插屏 1.000000 CNY 1.000000 AD"), 1);

    clock += 1;  // a new second starts a fresh sequence
    td->ShowCharge("视频");
    EXPECT_TRUE(td->ChargeDic.contains("1700000001"));

    net->onInterstitialAdClosed.fire();
    net->onRewardedVideoAdClosed.fire();  // the world stood still under both
    // Three reports fall due by about 9 s; running on to 12.5 s would reveal a fourth.
    world.run(12.5);
    for (const char* order : {"1700000000", "1700000000-2", "1700000000-3", "1700000001"})
        EXPECT_EQ(analytics->count(std::string("paid ") + order), 3) << order;
    EXPECT_TRUE(td->ChargeDic.empty());
}

// Remembering only the last second used is not enough here: after 1700000000 and 1700000001 the
// clock returns to 1700000000, whose order is still pending. The name must be checked against
// ChargeDic too, which gives "1700000000-2" and three separate entries.
TEST_F(ServicesTest, AClockSetBackNeverMergesWithAPendingOrder) {
    iron();
    TdScenes* td = TdScenes::Instance();
    td->ShowCharge("视频");  // 1700000000
    clock += 1;
    td->ShowCharge("视频");  // 1700000001
    clock -= 1;
    td->ShowCharge("视频");
    EXPECT_EQ(td->ChargeDic.size(), 3u);
    EXPECT_TRUE(td->ChargeDic.contains("1700000000-2"));
}

// The sweep follows scaled time. Ten paused seconds would otherwise bring three reports, and after
// resuming the missed time is not made up: 3.1 s yields exactly one.
TEST_F(ServicesTest, ChargeSweepStandsStillWhilePaused) {
    iron();
    TdScenes* td = TdScenes::Instance();
    td->ShowCharge("插屏");
    eng::Time::setTimeScale(0.0f);
    world.run(10.0);
    EXPECT_EQ(analytics->countPrefix("paid"), 0);
    eng::Time::setTimeScale(1.0f);
    world.run(3.1);
    EXPECT_EQ(analytics->countPrefix("paid"), 1);
}

TEST(TdScenesClock, TimeStampIsNowInUnixSeconds) {
    // Drops any replacement clock so that the stamp comes from the system clock.
    ServiceClock::set(nullptr);
    // The stamp is the current Unix time rounded to the nearest second.
    auto now = [] {
        using namespace std::chrono;
        // Adding half a second before cutting to whole seconds rounds to the nearest: 10.4 s
        // becomes 10 and 10.6 s becomes 11. The reading is taken on both sides because the second
        // may change in between.
        return duration_cast<seconds>(system_clock::now().time_since_epoch() + milliseconds(500)).count();
    };
    const auto before = now();
    const int64_t ts = TdScenes::GetTimeStamp();
    const auto after = now();
    EXPECT_GE(ts, before);
    EXPECT_LE(ts, after) << "however long the machine paused between the readings";
}

// --- missions and custom events -------------------------------------------------------------

TEST_F(ServicesTest, MissionStatesAndEventMaps) {
    TdScenes::event_lv(TdScenes::LV_BEGIN, "关卡3", "ignored");
    TdScenes::event_lv(TdScenes::LV_COMPLET, "关卡3", "");
    TdScenes::event_lv(TdScenes::LV_FAILED, "关卡4", "");
    // States outside the known three are ignored, so neither 3 nor -1 leaves a line below.
    TdScenes::event_lv(3, "关卡5", "x");
    TdScenes::event_lv(-1, "关卡5", "x");
    TdScenes::event_dic("玩家关卡3状态", {{"盾牌", "等级1"}, {"武器", "等级2"}, {"伐木场", "等级0"}});
    TdScenes::event_custom("建造主基地状态", "主基地", "完成");
    // Only the failed state carries the third argument, shown in brackets and empty here;
    // "ignored" is dropped. Event parameters come out in byte order of their keys, not in the
    // order written above.
    EXPECT_EQ(analytics->lines, (Lines{"begin 关卡3", "completed 关卡3", "failed 关卡4 []",
                                       "event 玩家关卡3状态 伐木场=等级0 武器=等级2 盾牌=等级1",
                                       "event 建造主基地状态 主基地=完成"}));
    EXPECT_TRUE(Log::contains("关卡4"));
}

// --- offerwall and pause --------------------------------------------------------------------

TEST_F(ServicesTest, OfferwallCountsRequestsShowsWhenAvailableAndPassesCredits) {
    IronManager& m = iron();
    analytics->lines.clear();
    std::vector<int> credited;
    // With no offerwall available, only the request is counted. The next call replaces this
    // callback, which is why the later credit arrives as 7 * 100 = 700 and not as 7.
    m.showOffer([&](int n) { credited.push_back(n); });
    EXPECT_EQ(net->count("showOfferwall"), 0);
    net->offerwallAvailable = true;
    m.showOffer([&](int n) { credited.push_back(n * 100); });
    EXPECT_EQ(net->count("showOfferwall"), 1);
    net->onOfferwallAdCredited.fire({{"credits", "7"}, {"totalCredits", "7"}});
    // This amount does not fit a 32-bit int, and the next event has no "credits" at all. Neither
    // reaches the callback, yet both still count as a success event, giving three events for one
    // credit.
    net->onOfferwallAdCredited.fire({{"credits", "99999999999"}, {"totalCredits", "1"}});
    net->onOfferwallAdCredited.fire({{"totalCredits", "1"}});
    EXPECT_EQ(credited, (std::vector<int>{700}));
    EXPECT_EQ(analytics->lines, (Lines{"event 优惠墙 请求=1", "event 优惠墙 请求=1", "event 优惠墙 展示=1",
                                       "event 优惠墙 激励成功=1", "event 优惠墙 激励成功=1", "event 优惠墙 激励成功=1"}));
}

TEST_F(ServicesTest, PauseIsPassedToTheNetwork) {
    IronManager& m = iron();
    net->calls.clear();
    m.onApplicationPause(true);
    m.onApplicationPause(false);
    EXPECT_EQ(net->calls, (Lines{"pause(true)", "pause(false)"}));
}
