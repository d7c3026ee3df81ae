// The house ads in the shipped game: the banner at the bottom edge, an interstitial and a
// rewarded video opened and closed through their buttons, and the next requests still working.
#include "tests/shipped/ShippedGame.h"

#include "game/services/ads/HouseAdNetwork.h"
#include "game/services/ads/IronManager.h"
#include "game/services/ads/view/HouseAdView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace shipped {
namespace {

// Requests ads through IronManager, as the game does, and checks both the network's state and the
// view that draws it and holds the close button. The fixture sets short ad times before each test,
// which then hands them to launch(). From there a test gives the ad time to load, requests it and
// steps twice before looking at the overlay. Rewards are counted in a callback, which shows
// whether a video paid and how often.
class HouseAdsInGame : public ShippedGame {
protected:
    void SetUp() override {
        ShippedGame::SetUp();
        // The waits in the tests rest on these two values: run(1.0) covers the 0.5 s load, and a
        // video needs 3 s on screen to pay.
        settings.houseAds.videoSeconds = 3.0;
        settings.houseAds.loadLatency = 0.5;
        // These tests look at the overlays, not at the cap.
        settings.houseAds.firstInterstitialAfter = 0.0;
        settings.houseAds.interstitialInterval = 0.0;
    }
    HouseAdView* view() { return scene().findObjectOfType<HouseAdView>(); }
    bool overlayShown() {
        HouseAdView* v = view();
        return v && v->overlay && v->overlay->activeInHierarchy();
    }
    ServiceSettings settings;
};

TEST_F(HouseAdsInGame, TheBannerIsDrawnAlongTheBottomEdge) {
    launch(settings);
    run(1.0);
    ASSERT_NE(view(), nullptr) << "the home scene carries the house-ads view";
    ASSERT_TRUE(houseAds() && houseAds()->bannerShown()) << "the game asked for the banner at start";
    ASSERT_TRUE(view()->banner && view()->banner->activeInHierarchy());
    eng::ui::UiFrame frame;
    ASSERT_TRUE(eng::ui::UiSystem::frameOf(*view()->banner, frame));
    // Screen y grows upward from the bottom edge, so the low corner belongs at 0,0 and the high
    // one at the full width of 1280.
    const eng::Vec2 lo = frame.toScreenPoint(frame.rectMin), hi = frame.toScreenPoint(frame.rectMax);
    EXPECT_NEAR(lo.y, 0.0f, 0.5f);
    EXPECT_NEAR(lo.x, 0.0f, 0.5f);
    EXPECT_NEAR(hi.x, 1280.0f, 0.5f);
}

TEST_F(HouseAdsInGame, EachOverlayClosesAndTheNextRequestWorks) {
    launch(settings);
    pressPlay();
    IronManager* iron = IronManager::Instance();
    ASSERT_NE(iron, nullptr);
    // The second round proves that closing both overlays leaves the network able to load and show
    // again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        run(1.0);  // the next interstitial and video load
        iron->showChaping();
        step(2);
        ASSERT_TRUE(overlayShown()) << "the interstitial is on screen";
        EXPECT_EQ(houseAds()->overlay(), HouseAdNetwork::Overlay::Interstitial);
        ASSERT_TRUE(click(view()->closeButton.get()));
        step();
        EXPECT_FALSE(overlayShown()) << "its close button closed it";
        EXPECT_EQ(houseAds()->overlay(), HouseAdNetwork::Overlay::None);

        int rewards = 0;
        iron->showVideo([&rewards] { ++rewards; });
        step(2);
        ASSERT_TRUE(overlayShown()) << "the rewarded video is on screen";
        ASSERT_TRUE(view()->countdown);
        EXPECT_EQ(view()->countdown->text, "3 s");
        run(1.0);
        // A little over 1 s of the 3 has passed, and the time left is rounded up to 2.
        EXPECT_EQ(view()->countdown->text, "2 s");
        EXPECT_EQ(rewards, 0);
        // Brings the total to about 3.5 s, past the end of the video.
        run(2.5);
        EXPECT_EQ(rewards, 1) << "watched to the end";
        EXPECT_EQ(view()->countdown->text, "Reward earned!");
        ASSERT_TRUE(click(view()->closeButton.get()));
        step();
        EXPECT_FALSE(overlayShown());
    }
}

TEST_F(HouseAdsInGame, AVideoClosedEarlyGrantsNothingAndTheNextOneStillPlays) {
    launch(settings);
    pressPlay();
    run(1.0);
    IronManager* iron = IronManager::Instance();
    int rewards = 0;
    iron->showVideo([&rewards] { ++rewards; });
    step(2);
    ASSERT_TRUE(overlayShown());
    run(1.0);
    ASSERT_TRUE(click(view()->closeButton.get()));
    // Leaves time for a late reward to show up, and for the next video to load.
    run(1.0);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(rewards, 0);
    iron->showVideo([&rewards] { ++rewards; });
    step(2);
    ASSERT_TRUE(overlayShown()) << "the next video opens";
    run(3.5);
    // The counter was not reset, so 1 means that only the second video paid.
    EXPECT_EQ(rewards, 1);
}

} // namespace
} // namespace shipped
