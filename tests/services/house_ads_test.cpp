/*
 * Plays a HouseAdNetwork against a hand-driven clock and compares the order of its events with
 * expected lists. A Tape subscribes to the events and turns them into strings, while small time
 * steps drive loading, video playback and event delivery. Calls such as show and close change the
 * overlay state at once, but their events wait for the next update, so the tests run at least one
 * frame before they read the tape. The last test drops the direct updates and goes through
 * IronManager, to check that the reward callback follows the same rules.
 */
#include "ServicesFixture.h"

#include "game/services/ads/HouseAdNetwork.h"
#include "game/services/analytics/TdScenes.h"

#include <string>
#include <vector>

using Lines = std::vector<std::string>;
using Overlay = HouseAdNetwork::Overlay;

namespace {

// Records the order events arrive in.
struct Tape {
    Lines got;
    // The handlers capture this, so a Tape must stay where it was built, uncopied, for as long as
    // the network is updated.
    explicit Tape(HouseAdNetwork& n) {
        n.onBannerAdLoaded += [this] { got.push_back("bannerLoaded"); };
        n.onBannerAdLoadFailed += [this](const AdError&) { got.push_back("bannerLoadFailed"); };
        n.onBannerAdClicked += [this] { got.push_back("bannerClicked"); };
        n.onInterstitialAdReady += [this] { got.push_back("interReady"); };
        n.onInterstitialAdLoadFailed += [this](const AdError& e) { got.push_back("interLoadFailed " + std::to_string(e.code)); };
        n.onInterstitialAdShowSucceeded += [this] { got.push_back("interShowSucceeded"); };
        n.onInterstitialAdShowFailed += [this](const AdError&) { got.push_back("interShowFailed"); };
        n.onInterstitialAdClicked += [this] { got.push_back("interClicked"); };
        n.onInterstitialAdOpened += [this] { got.push_back("interOpened"); };
        n.onInterstitialAdClosed += [this] { got.push_back("interClosed"); };
        n.onRewardedVideoAdOpened += [this] { got.push_back("videoOpened"); };
        n.onRewardedVideoAdClosed += [this] { got.push_back("videoClosed"); };
        n.onRewardedVideoAvailabilityChanged += [this](bool b) { got.push_back(b ? "videoAvailable" : "videoUnavailable"); };
        n.onRewardedVideoAdStarted += [this] { got.push_back("videoStarted"); };
        n.onRewardedVideoAdEnded += [this] { got.push_back("videoEnded"); };
        n.onRewardedVideoAdRewarded += [this](const AdPlacement& p) { got.push_back("rewarded " + p.rewardName); };
        n.onRewardedVideoAdShowFailed += [this](const AdError&) { got.push_back("videoShowFailed"); };
        n.onRewardedVideoAdClicked += [this](const AdPlacement&) { got.push_back("videoClicked"); };
        n.onOfferwallAvailable += [this](bool b) { got.push_back(b ? "offerwallAvailable" : "offerwallUnavailable"); };
        n.onOfferwallOpened += [this] { got.push_back("offerwallOpened"); };
        n.onOfferwallClosed += [this] { got.push_back("offerwallClosed"); };
        n.onOfferwallShowFailed += [this](const AdError&) { got.push_back("offerwallShowFailed"); };
        n.onOfferwallAdCredited += [this](const std::map<std::string, std::string>& d) {
            got.push_back("credited " + d.at("credits") + "/" + d.at("totalCredits"));
        };
    }
    // Empties the tape as it reads it, so an expectation lists just the events since the previous
    // take.
    Lines take() { return std::exchange(got, {}); }
};

// Defaults to a certain fill, a 1 s load and a 5 s video, so a test passes only the values it is
// about.
HouseAdSettings settings(double fill = 1.0, double latency = 1.0, double video = 5.0) {
    HouseAdSettings s;
    s.fillRate = fill;
    s.loadLatency = latency;
    s.videoSeconds = video;
    s.noFillRetrySeconds = 10.0;
    // Loads and shows, not the interstitial cap (tested on its own).
    s.firstInterstitialAfter = 0.0;
    s.interstitialInterval = 0.0;
    return s;
}

// Runs whole frames until the time is covered: 1.05 s at 0.1 s a frame gives 11 updates, or 1.1 s.
// The 1e-9 slack keeps a sum that rounding leaves a hair under the target from adding one more
// frame.
void run(HouseAdNetwork& n, double seconds, float dt = 0.1f) {
    for (double t = 0; t < seconds - 1e-9; t += dt) n.update(dt);
}

} // namespace

TEST(HouseAds, RewardedVideoGrantsOnlyWhenWatchedToTheEnd) {
    HouseAdNetwork n(settings());
    Tape tape(n);
    n.init("00000000");
    EXPECT_FALSE(n.isRewardedVideoAvailable());
    run(n, 1.05);
    EXPECT_TRUE(n.isRewardedVideoAvailable());
    EXPECT_EQ(tape.take(), (Lines{"offerwallUnavailable", "videoAvailable"}));

    // Closed during the countdown: no reward.
    n.showRewardedVideo();
    EXPECT_EQ(n.overlay(), Overlay::RewardedVideo);
    EXPECT_TRUE(tape.got.empty()) << "events are delivered from update, not inside the call";
    run(n, 4.0);
    // 4 s of the 5 s video have played. The tolerance of 0.15 leaves room for one 0.1 s frame
    // either way.
    EXPECT_NEAR(n.videoSecondsLeft(), 1.0, 0.15);
    n.pressClose();
    EXPECT_EQ(n.overlay(), Overlay::None);
    run(n, 0.1);
    EXPECT_EQ(tape.take(), (Lines{"videoOpened", "videoUnavailable", "videoStarted", "videoClosed"}));

    // Reloaded after the latency, then watched to the end.
    run(n, 1.0);
    // The 0.1 s frame after the close plus this 1.0 s covers the 1 s latency. The tape held no
    // videoAvailable after 4 s of playing, so the next load does not begin while the video is on
    // screen.
    EXPECT_EQ(tape.take(), (Lines{"videoAvailable"}));
    n.showRewardedVideo();
    // 4.9 s stops just short of the 5 s video; the next 0.2 s takes it past the end.
    run(n, 4.9);
    EXPECT_FALSE(n.videoWatchedToEnd());
    run(n, 0.2);
    EXPECT_TRUE(n.videoWatchedToEnd());
    EXPECT_EQ(n.overlay(), Overlay::RewardedVideo) << "the overlay waits for the close button";
    // A click is still accepted on the finished video. It is pressed before the close, and the
    // tape below must keep that order, with the reward ahead of both.
    n.pressAd();
    n.pressClose();
    run(n, 0.1);
    EXPECT_EQ(tape.take(), (Lines{"videoOpened", "videoUnavailable", "videoStarted", "videoEnded", "rewarded Reward",
                                  "videoClicked", "videoClosed"}));
}

TEST(HouseAds, InterstitialLoadsShowsAndCloses) {
    HouseAdNetwork n(settings(1.0, 2.0));
    Tape tape(n);
    n.loadInterstitial();  // before init: ignored
    // 3 s is longer than the 2 s latency, so a load accepted before init would have shown up as
    // ready by now.
    run(n, 3.0);
    EXPECT_FALSE(n.isInterstitialReady());
    n.init("k");
    n.showInterstitial();
    run(n, 0.1);
    EXPECT_EQ(tape.take(), (Lines{"offerwallUnavailable", "interShowFailed"}));
    n.loadInterstitial();
    n.loadInterstitial();  // already loading
    // The video started loading at init with the same 2 s latency. It has had 2.0 s by now, the
    // interstitial 1.9 s, so the video alone is available.
    run(n, 1.9);
    EXPECT_FALSE(n.isInterstitialReady());
    EXPECT_EQ(tape.take(), (Lines{"videoAvailable"}));
    // 2.1 s since the first loadInterstitial call. The second call neither restarted the wait nor
    // added a second interReady.
    run(n, 0.2);
    EXPECT_TRUE(n.isInterstitialReady());
    n.showInterstitial();
    EXPECT_EQ(n.overlay(), Overlay::Interstitial);
    // Showing uses up the loaded ad, so another show needs another load.
    EXPECT_FALSE(n.isInterstitialReady());
    n.pressAd();
    n.pressClose();
    n.pressClose();  // nothing left to close
    run(n, 0.1);
    EXPECT_EQ(tape.take(), (Lines{"interReady", "interOpened", "interShowSucceeded", "interClicked", "interClosed"}));
}

TEST(HouseAds, NoFillFailsLoadsAndNeverOffersAVideo) {
    HouseAdNetwork n(settings(0.0, 0.5));
    Tape tape(n);
    n.init("k");
    n.loadInterstitial();
    n.loadBanner(BannerPosition::Top);
    // Long enough for the 10 s no-fill retry to come round more than once. The video's failed
    // attempts leave nothing on the tape, and the banner and interstitial report one failure
    // apiece.
    run(n, 30.0);
    EXPECT_FALSE(n.isInterstitialReady());
    EXPECT_FALSE(n.isRewardedVideoAvailable());
    EXPECT_FALSE(n.bannerShown());
    // The order is the network's own: the interstitial was requested first, yet the banner's
    // failure is delivered first.
    EXPECT_EQ(tape.take(), (Lines{"offerwallUnavailable", "bannerLoadFailed", "interLoadFailed 509"}));
}

TEST(HouseAds, FillRateIsHonouredOverManyLoads) {
    HouseAdNetwork n(settings(0.3, 0.0));
    int ready = 0, failed = 0;
    n.onInterstitialAdReady += [&] { ++ready; };
    n.onInterstitialAdLoadFailed += [&](const AdError&) { ++failed; };
    n.init("k");
    for (int i = 0; i < 2000; ++i) {
        n.loadInterstitial();
        // With zero latency a load needs updates but no elapsed time, so zero-length frames are
        // enough to settle it and deliver its event.
        n.update(0.0f);
        n.update(0.0f);
        // A ready ad is shown and closed to use it up, so the next round starts a new load.
        if (n.isInterstitialReady()) {
            n.showInterstitial();
            n.pressClose();
        }
    }
    // A load must end in exactly one of the two outcomes; a lost or doubled event would break this
    // sum.
    EXPECT_EQ(ready + failed, 2000);
    // About 600 of 2000 should fill, and 500 to 700 pass. For independent draws that is roughly
    // five standard deviations, so chance alone is very unlikely to fail it.
    EXPECT_NEAR(ready / 2000.0, 0.3, 0.05);
}

TEST(HouseAds, BannerAtTheRequestedEdgeAndPauseStopsTheClock) {
    HouseAdNetwork n(settings(1.0, 1.0));
    Tape tape(n);
    n.init("k");
    n.loadBanner(BannerPosition::Top);
    n.onApplicationPause(true);
    // These 5 s of updates would cover the 1 s latency five times over, but time spent paused does
    // not count towards it.
    run(n, 5.0);
    EXPECT_FALSE(n.bannerShown());
    n.onApplicationPause(false);
    run(n, 1.05);
    EXPECT_TRUE(n.bannerShown());
    EXPECT_EQ(tape.take(), (Lines{"offerwallUnavailable", "bannerLoaded", "videoAvailable"}));
    EXPECT_EQ(n.bannerPosition(), BannerPosition::Top);
    n.hideBanner();
    EXPECT_FALSE(n.bannerShown());
    n.pressBanner();  // hidden: not clickable
    // Brings back the banner that is already loaded: no second bannerLoaded reaches the tape. Of
    // the two presses, the one made while it was hidden leaves no event.
    n.displayBanner();
    n.pressBanner();
    run(n, 0.1);
    EXPECT_EQ(tape.take(), (Lines{"bannerClicked"}));
}

TEST(HouseAds, OfferwallWhenEnabled) {
    HouseAdSettings s = settings();
    s.offerwall = true;
    s.offerwallCredits = 4;
    HouseAdNetwork n(s);
    Tape tape(n);
    n.init("k");
    // Available straight after init, with no update in between, unlike a video, which has to load.
    EXPECT_TRUE(n.isOfferwallAvailable());
    n.showOfferwall();
    // A press on the open offerwall credits 4, and the total keeps running, hence 4/4 and then
    // 4/8.
    n.pressAd();
    n.pressAd();
    n.pressClose();
    run(n, 0.1);
    EXPECT_EQ(tape.take(), (Lines{"offerwallAvailable", "offerwallOpened", "credited 4/4", "credited 4/8", "offerwallClosed"}));
}

// The whole chain: facade -> wrapper -> house network -> reward callback.
TEST_F(ServicesTest, HouseVideoThroughTheFacadeRewardsOnlyAFullViewing) {
    auto house = std::make_shared<HouseAdNetwork>(settings(1.0, 0.5, 3.0));
    AdNetwork::install(house);
    IronManager& m = iron();
    // Nothing here updates the house network directly: the world's frames advance it through the
    // facade, far enough for the 0.5 s load.
    world.run(0.6);
    ASSERT_TRUE(house->isRewardedVideoAvailable());

    int rewards = 0;
    m.showVideo([&] { ++rewards; });
    world.run(1.0);
    house->pressClose();
    // Delivers the close and leaves time for the next video to load.
    world.run(1.0);
    EXPECT_EQ(rewards, 0) << "closed early";

    m.showVideo([&] { ++rewards; });
    EXPECT_EQ(house->overlay(), Overlay::RewardedVideo);
    world.run(3.2);
    // One and not two: the callback from the viewing that was closed early must not fire along
    // with this one. The reward also comes before the close button is pressed.
    EXPECT_EQ(rewards, 1);
    house->pressClose();
    world.run(0.1);
    EXPECT_EQ(rewards, 1);
    // Two videos were shown, but just the full viewing is reported as a successful reward.
    EXPECT_EQ(analytics->count("event 视频 激励成功=1"), 1);
    EXPECT_EQ(TdScenes::Instance()->ChargeDic.size(), 1u);
}
