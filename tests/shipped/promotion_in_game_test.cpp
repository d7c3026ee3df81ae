// The promotion in the shipped game, fetched from the real promotion server on the sample
// folder: the home scene's GifObj plays both animations, the settings panel shows the review and
// more-games links, nine quick taps open the about panel; with no host nothing shows.
#include "tests/shipped/ShippedGame.h"

#include "tests/net/NetTestUtil.h"

#include "game/flow/GameManger.h"
#include "game/services/ads/HouseAdNetwork.h"
#include "game/services/ads/IronManager.h"
#include "game/services/ads/view/HouseAdView.h"
#include "game/services/promotion/AboutCo.h"
#include "game/services/promotion/GifPlayer.h"
#include "game/services/promotion/TouchCo.h"
#include "game/presentation/SetSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"

#include <chrono>
#include <thread>

namespace shipped {
namespace {

// Fixture for the promotion tests. players() finds the GifPlayer components under GifObj,
// playing() judges their state, and waitForAnimations() steps the game until playing() holds or
// time runs out. The players are looked up afresh on each call and nothing is kept in a field, so
// the helpers stay valid after a relaunch().
class PromotionInGame : public ShippedGame {
protected:
    // Gives an empty list while there is no game manager or no GifObj, so a caller must check the
    // size before indexing.
    std::vector<GifPlayer*> players() {
        auto* gm = Sylvark::GameManger::_instance.get();
        return gm && gm->GifObj ? gm->GifObj->getComponentsInChildren<GifPlayer>(true) : std::vector<GifPlayer*>{};
    }
    bool playing() {
        auto list = players();
        for (auto* p : list)
            if (!p->_ironGifInfo || !p->DisplayOnImage || !p->DisplayOnImage->gameObject().activeInHierarchy()) return false;
        // The count matters as much as the loop: an empty list passes the loop untouched, and a
        // single finished player would too. Only exactly two players, each with its animation data
        // and a visible image, count as playing.
        return list.size() == 2;
    }
    // The downloads are real HTTP: step frames until they are in (or a generous deadline).
    void waitForAnimations() {
        // Measured on the real clock, since the transfers take real time however many frames are
        // stepped. Running out of time is not reported here; the caller finds out from its own
        // checks afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!playing() && std::chrono::steady_clock::now() < deadline) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(PromotionInGame, HomeScreenPlaysBothAnimationsAndShowsTheLinks) {
    nettest::PromoServer server(eng::Paths::contentDir() / "promo");
    // The port goes into the host address below, so a server that did not start has to end the
    // test first.
    ASSERT_GT(server.port(), 0) << server.firstLine();
    ServiceSettings settings;
    settings.promoHost = "http://127.0.0.1:" + std::to_string(server.port());
    launch(settings);
    pressPlay();
    ASSERT_EQ(players().size(), 2u) << "GifObj holds the promotion display";
    EXPECT_TRUE(Sylvark::GameManger::_instance->GifObj->activeInHierarchy()) << "shown at home";
    waitForAnimations();
    ASSERT_TRUE(playing()) << "both animations downloaded and on screen";
    // playing() would also accept two players sharing one animation; this tells them apart.
    EXPECT_NE(players()[0]->_ironGifInfo, players()[1]->_ironGifInfo) << "two different games";
    auto* settingsPanel = scene().findObjectOfType<Sylvark::SetSound>();
    ASSERT_NE(settingsPanel, nullptr);
    // The test never opens the settings panel, so the links' own switches are read with
    // activeSelf(), not their visibility on screen.
    EXPECT_TRUE(settingsPanel->MoreGames && settingsPanel->MoreGames->gameObject().activeSelf());
    EXPECT_TRUE(settingsPanel->Evaluate && settingsPanel->Evaluate->gameObject().activeSelf());
}

// The interstitial is an advert for a real game: a promoted game's animation with its name and
// the more-games link; with no record cached, the game's own card. Never an empty box.
TEST_F(PromotionInGame, TheInterstitialShowsAPromotedGameOrTheGamesOwnCard) {
    nettest::PromoServer server(eng::Paths::contentDir() / "promo");
    ASSERT_GT(server.port(), 0) << server.firstLine();
    struct Run {
        const char* name;
        bool host;
    };
    // Order matters: the run without a host follows the one with it, so it also fails if the first
    // run's record outlives the relaunch. The server is still up then, but promoHost stays unset.
    for (Run r : {Run{"with the promotion", true}, Run{"with no record", false}}) {
        SCOPED_TRACE(r.name);
        ServiceSettings settings;
        if (r.host) settings.promoHost = "http://127.0.0.1:" + std::to_string(server.port());
        settings.houseAds.firstInterstitialAfter = 0.0;
        settings.houseAds.loadLatency = 0.5;
        relaunch(settings);
        pressPlay();
        if (r.host) waitForAnimations();
        // Twice the load latency of 0.5 set above, so the advert has time to load before
        // showChaping() asks for it.
        run(1.0);
        IronManager::Instance()->showChaping();
        step(2);
        auto* view = scene().findObjectOfType<HouseAdView>();
        ASSERT_TRUE(view && view->overlay && view->overlay->activeInHierarchy());
        if (r.host) {
            ASSERT_NE(view->shownCreative(), nullptr);
            EXPECT_TRUE(view->creative->gameObject().activeInHierarchy());
            EXPECT_TRUE(view->creative->sprite) << "its first frame is drawn";
            EXPECT_FALSE(view->fallback->activeInHierarchy());
            const std::string name = view->title->text;
            // Which of the two promoted games comes up is left open, so either name passes.
            EXPECT_TRUE(name == "Woodcutter" || name == "Skeleton Siege") << name;
            EXPECT_TRUE(view->moreGames->activeInHierarchy()) << "the record's more-games link";
            // Kept to compare with the sprite shown after run(0.5). With the time scale at zero in
            // between, a changed sprite means the animation does not depend on scaled game time.
            const auto first = view->creative->sprite;
            run(0.5);  // the game stands still; the animation does not
            EXPECT_EQ(eng::Time::timeScale(), 0.0f);
            EXPECT_NE(view->creative->sprite, first);
        } else {
            EXPECT_EQ(view->shownCreative(), nullptr);
            EXPECT_FALSE(view->creative->gameObject().activeInHierarchy());
            EXPECT_TRUE(view->fallback->activeInHierarchy()) << "the game's own card";
            EXPECT_FALSE(view->moreGames->activeInHierarchy()) << "no record, no link";
            EXPECT_EQ(view->title->text, "Sylvark - the woodcutter's base");
        }
        // The advert is closed and given two frames before the next pass relaunches the game.
        houseAds()->pressClose();
        step(2);
    }
}

// An address and the title expected from it; an empty name means that the address yields none.
struct NameCase {
    const char* url;
    const char* name;
};

TEST(HouseAdViewName, ComesFromThePromotedGamesAddress) {
    // The last path segment becomes the title: "log_rush?ref=tovi" loses its query, the underscore
    // turns into a space and each word gets a capital, giving "Log Rush". A trailing slash is
    // ignored, and neither a bare host nor a percent-encoded segment may turn into a title.
    for (NameCase c : {NameCase{"https://example.com/sylvark/games/skeleton-siege", "Skeleton Siege"},
                       NameCase{"https://example.com/games/woodcutter/", "Woodcutter"},
                       NameCase{"https://example.com/games/log_rush?ref=tovi", "Log Rush"},
                       NameCase{"https://example.com", ""}, NameCase{"https://example.com/%3Cscript%3E", ""}})
        EXPECT_EQ(HouseAdView::GameName(c.url), c.name) << c.url;
}

TEST_F(PromotionInGame, NineQuickTapsOpenOneAboutPanel) {
    launch();
    pressPlay();
    auto* touch = scene().findObjectOfType<TouchCo>();
    ASSERT_NE(touch, nullptr) << "the hidden button is part of the home screen";
    // Goes three taps past the ninth: taps 1 to 8 must open nothing, tap 9 opens the panel, and
    // taps 10 to 12 must still find exactly one, not a second on top.
    for (int tap = 1; tap <= 12; ++tap) {
        ASSERT_TRUE(click(&touch->gameObject())) << "tap " << tap;
        step(5);
        EXPECT_EQ(scene().findObjectsOfType<AboutCo>().size(), tap >= 9 ? 1u : 0u) << "after tap " << tap;
    }
}

TEST_F(PromotionInGame, WithoutAHostNothingShowsAndTheTerminalStaysQuiet) {
    ::testing::internal::CaptureStderr();
    // Launched with stderr already captured, so that messages written during startup are caught as
    // well.
    launch();
    pressPlay();
    run(1.0);
    // Ends the capture before the assertion below, which could leave the test early with stderr
    // still redirected.
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    for (auto* p : players()) EXPECT_FALSE(p->gameObject().activeInHierarchy()) << "no animation, no button";
    auto* settingsPanel = scene().findObjectOfType<Sylvark::SetSound>();
    ASSERT_NE(settingsPanel, nullptr);
    EXPECT_FALSE(settingsPanel->MoreGames->gameObject().activeSelf());
    // Read together with the next check: the message must be in the log yet absent from stderr,
    // which tells a quiet message from one that was never written.
    EXPECT_TRUE(eng::Log::contains("访问失败：no promotion host is set"));
    EXPECT_EQ(terminal.find("访问失败"), std::string::npos) << "an expected condition is no warning: " << terminal;
}

} // namespace
} // namespace shipped
