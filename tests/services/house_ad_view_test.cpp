/*
 * Shows ads through a HouseAdNetwork and checks the HouseAdView on screen, in both directions:
 * network state appears on the overlay and banner, and button clicks come back as network events.
 * The fixture installs the network before it creates the view, then its frame loop updates the
 * network ahead of the world step. A test therefore makes a call or a click, runs some frames so
 * that both sides catch up, and reads the result after that.
 */
#include "game/services/ads/HouseAdNetwork.h"
#include "game/services/ads/view/HouseAdView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HouseAdViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        HouseAdSettings s;
        s.loadLatency = 0.5;
        s.videoSeconds = 3.0;
        s.firstInterstitialAfter = 0.0;  // the overlays, not the cap
        net = std::make_shared<HouseAdNetwork>(s);
        AdNetwork::install(net);
        net->init("k");
        view = world.create("view")->addComponent<HouseAdView>();
    }
    // Frames advance the network as the ad facade does in the game.
    void run(double seconds) {
        // Rounds up to whole frames, so a check placed just past a deadline is not reached early.
        for (double t = 0; t < seconds; t += world.frameSeconds()) {
            net->update(world.frameSeconds());
            world.step();
        }
    }
    static eng::ui::Button* button(const eng::Handle<eng::GameObject>& g) { return g->getComponent<eng::ui::Button>(); }

    eng::test::TestWorld world;
    std::shared_ptr<HouseAdNetwork> net;
    HouseAdView* view = nullptr;
};

} // namespace

TEST_F(HouseAdViewTest, VideoOverlayCountsDownAndItsButtonsReachTheNetwork) {
    int rewards = 0, closes = 0;
    net->onRewardedVideoAdRewarded += [&](const AdPlacement&) { ++rewards; };
    net->onRewardedVideoAdClosed += [&] { ++closes; };
    // 0.6 s outlasts the 0.5 s load latency, so a video is ready to show.
    run(0.6);
    EXPECT_FALSE(view->overlay->activeSelf());
    net->showRewardedVideo();
    run(0.1);
    ASSERT_TRUE(view->overlay->activeSelf());
    // The countdown rounds up: about 2.9 s left reads "3 s", and a second later about 1.9 s reads
    // "2 s".
    EXPECT_EQ(view->countdown->text, "3 s");
    run(1.0);
    EXPECT_EQ(view->countdown->text, "2 s");

    ASSERT_TRUE(button(view->closeButton)->click());
    run(0.1);
    EXPECT_FALSE(view->overlay->activeSelf());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);

    // Another video has to load after the close, which again takes 0.5 s.
    run(0.6);
    net->showRewardedVideo();
    run(3.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(view->overlay->activeSelf()) << "waits for the close button";
    EXPECT_NE(view->countdown->text.find("Reward"), std::string::npos);
    button(view->closeButton)->click();
    run(0.1);
    EXPECT_FALSE(view->overlay->activeSelf());
}

TEST_F(HouseAdViewTest, InterstitialCardClicksAndCloses) {
    int clicks = 0;
    net->onInterstitialAdClicked += [&] { ++clicks; };
    net->loadInterstitial();
    run(0.6);
    net->showInterstitial();
    run(0.1);
    ASSERT_TRUE(view->overlay->activeSelf());
    EXPECT_TRUE(view->fallback->activeInHierarchy()) << "nothing downloaded: the game's own card";
    EXPECT_EQ(view->countdown->text, "Chop the forest, raise the base");
    button(view->card)->click();
    run(0.1);
    EXPECT_EQ(clicks, 1);
    button(view->closeButton)->click();
    run(0.1);
    EXPECT_FALSE(view->overlay->activeSelf());
}

TEST_F(HouseAdViewTest, BannerSitsAtTheRequestedEdge) {
    int clicks = 0;
    net->onBannerAdClicked += [&] { ++clicks; };
    net->loadBanner(BannerPosition::Top);
    run(0.1);
    EXPECT_FALSE(view->banner->activeSelf());
    // About 0.7 s in total has now passed, beyond the 0.5 s latency that still hid the banner at
    // 0.1 s.
    run(0.6);
    ASSERT_TRUE(view->banner->activeSelf());
    auto* r = view->banner->getComponent<eng::ui::RectTransform>();
    EXPECT_EQ(r->anchorMin.y, 1.0f);
    EXPECT_EQ(r->pivot.y, 1.0f);
    button(view->banner)->click();
    run(0.1);
    EXPECT_EQ(clicks, 1);
    // Loading again with another edge moves the existing banner, so the rect fetched earlier still
    // shows the change from 1 to 0.
    net->loadBanner(BannerPosition::Bottom);
    run(0.6);
    EXPECT_EQ(r->anchorMin.y, 0.0f);
    net->hideBanner();
    run(0.1);
    EXPECT_FALSE(view->banner->activeSelf());
}
