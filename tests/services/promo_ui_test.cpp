// The animation players, the hidden nine-tap button, the about panel and the prefabs, on a
// GifNet filled by hand (the downloads are covered against the real server elsewhere).
#include "ServicesFixture.h"
#include "content/Content.h"

#include "content/prefabs/promo/PromoPrefabs.h"
#include "game/services/promotion/AboutCo.h"
#include "game/services/gameinfo/GoogleInAppReview.h"
#include "game/services/promotion/GifNet.h"
#include "game/services/promotion/GifPlayer.h"
#include "game/services/promotion/TouchCo.h"
#include "tests/media/GifWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/net/OpenUrl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

namespace ui = eng::ui;

// Three frames of 100 ms, 200 ms and "0" (shown for 100 ms, as browsers do).
std::string threeFrameGif() {
    testgif::GifLayout s;
    s.width = 4;
    s.height = 4;
    s.globalColors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    s.loop = 0;
    // In hundredths of a second. The zero in the last frame makes the player use its own minimum.
    int delays[] = {10, 20, 0};
    for (int i = 0; i < 3; ++i) {
        auto f = testgif::solid(0, 0, 4, 4, static_cast<GifByteType>(i));
        f.delay = delays[i];
        s.frames.push_back(f);
    }
    return testgif::encode(s);
}

// Stands for one finished download: GifImg carries the raw file, which a player decodes when it
// picks the entry up.
std::shared_ptr<IronGifInfo> entry(const std::string& img, std::string bytes) {
    auto e = std::make_shared<IronGifInfo>();
    e->Img = img;
    e->Url = "https://example.com/" + img;
    e->GifImg = std::move(bytes);
    return e;
}

class PromoUi : public ::testing::Test {
protected:
    void SetUp() override {
        // The promo prefabs must be registered before a test loads them by path.
        content::registerPromo(eng::Resources::registry());
        canvas = world.create("Canvas")->addComponent<ui::Canvas>();
    }

    GifPlayer* player(int index) {
        eng::GameObject* g = world.create("Player", &canvas->transform());
        auto* image = g->addComponent<ui::Image>();
        // Fields are set before the component first wakes, as a prefab does.
        eng::Scene::BuildScope scope(world.scene());
        // The build scope lasts until the function returns, so Index and DisplayOnImage are
        // already set when the player wakes.
        auto* p = g->addComponent<GifPlayer>();
        p->Index = index;
        p->DisplayOnImage = image;
        return p;
    }
    // The downloads finished in this order.
    void loaded(std::vector<std::shared_ptr<IronGifInfo>> gifs) {
        GifNet* net = GifNet::Instance();
        // The list goes in before GifCallBack says that loading is over, because the players read
        // it once that is so.
        net->_gifs = std::move(gifs);
        net->GifCallBack();
    }
    // Finds the frame by comparing sprites for identity, so frames with equal pixels would still
    // be told apart.
    int frameShown(GifPlayer* p) {
        for (size_t i = 0; i < p->_sprites.size(); ++i)
            if (p->DisplayOnImage->sprite == p->_sprites[i]) return static_cast<int>(i);
        return -1;  // the image's own picture
    }

    // Frames of 0.02 s, fine enough to look between animation changes that are 0.1 s apart.
    eng::test::TestWorld world{0.02f};
    ui::Canvas* canvas = nullptr;
};

} // namespace

TEST_F(PromoUi, PlayerWaitsHiddenThenLoopsTheFramesWithTheirDelays) {
    GifPlayer* p = player(0);
    EXPECT_FALSE(p->DisplayOnImage->enabled());
    world.run(3.0);
    EXPECT_EQ(p->_ironGifInfo, nullptr) << "nothing loaded yet: keeps waiting";
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_FALSE(p->DisplayOnImage->enabled());

    loaded({entry("a.gif", threeFrameGif())});
    // A single frame is enough for a waiting player to notice, decode and show the image.
    world.step(1);
    ASSERT_NE(p->_ironGifInfo, nullptr);
    EXPECT_TRUE(p->DisplayOnImage->enabled());
    ASSERT_EQ(p->_sprites.size(), 3u);
    EXPECT_FLOAT_EQ(p->mFrameDelay[0], 0.1f);
    EXPECT_FLOAT_EQ(p->mFrameDelay[1], 0.2f);
    EXPECT_FLOAT_EQ(p->mFrameDelay[2], GifPlayer::kFastFrameSeconds);
    EXPECT_EQ(p->_sprites[0]->pivot, eng::Vec2(0.5f));

    // Starts on the image's own picture; frame 1 after frame 0's delay, and so on, looping.
    struct Mark {
        double at;  // seconds since ready
        int frame;
    };
    double t = 0.0;
    // With delays of 0.1, 0.2 and 0.1 s, the image's own picture stays until 0.1, frame 1 until
    // 0.3, frame 2 until 0.4, frame 0 until 0.5 and frame 1 again until 0.7. The marks sit between
    // those changes, so being a 0.02 s frame off does not matter.
    for (Mark m : {Mark{0.05, -1}, Mark{0.15, 1}, Mark{0.25, 1}, Mark{0.35, 2}, Mark{0.45, 0}, Mark{0.65, 1}}) {
        // The marks are absolute times, so just the difference from the previous one is run.
        world.run(m.at - t);
        t = m.at;
        EXPECT_EQ(frameShown(p), m.frame) << "at " << m.at << " s";
    }
}

TEST_F(PromoUi, PlayersPickTheirAnimationOrHideForGood) {
    GifPlayer* first = player(0);
    GifPlayer* second = player(1);
    GifPlayer* far = player(5);
    auto a = entry("a.gif", threeFrameGif());
    // Same bytes as the first entry but a separate object; the checks compare pointers, so a
    // mix-up would show.
    auto b = entry("b.gif", threeFrameGif());
    loaded({a, b});
    world.run(0.2);
    EXPECT_EQ(first->_ironGifInfo, a);
    EXPECT_EQ(second->_ironGifInfo, b);
    EXPECT_EQ(far->_ironGifInfo, a) << "an index out of range shows the first";

    // Nothing loaded (the record never came), missing bytes, bytes that are not a GIF.
    for (auto gifs : std::vector<std::vector<std::shared_ptr<IronGifInfo>>>{
             {}, {entry("empty.gif", "")}, {entry("junk.gif", "GIF89a not really")}}) {
        // GifNet keeps its list between rounds, so it is emptied before the new player exists.
        GifNet::Instance()->_gifs.clear();
        GifPlayer* p = player(0);
        loaded(gifs);
        world.run(0.2);
        // The whole object is switched off, not just its image, so the player does not go on
        // waiting.
        EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_EQ(p->_ironGifInfo, nullptr);
    }
    // The junk starts with a real GIF signature, so it is refused by the decoding and not by a
    // look at the first bytes.
    EXPECT_TRUE(eng::Log::contains("promotion: the animation junk.gif cannot be shown"));
}

TEST_F(PromoUi, GifNetFinishesOnlyWhileEnabledAndWithNoRecordAtOnce) {
    GifNet* net = GifNet::Instance();
    // GifNet lives on the manager's object, not on one of its own.
    EXPECT_EQ(net->gameObject().name(), "IronManager");
    EXPECT_FALSE(net->GifLoaded());
    net->setEnabled(false);
    // While the component is disabled the callback is ignored, and enabling it later does not make
    // up for the missed call.
    net->GifCallBack();
    EXPECT_FALSE(net->GifLoaded());
    net->setEnabled(true);
    int splash = 0;
    net->SplashCallBack.add([&] { ++splash; });
    // A null record means that there is nothing to download. Loading is over within the call, with
    // no frame run, and the splash callback fires once.
    net->DownloadIronRes(nullptr);
    EXPECT_TRUE(net->GifLoaded());
    EXPECT_EQ(splash, 1);
    EXPECT_EQ(net->GetGifInfo(0), nullptr);
    EXPECT_EQ(net->GetSplashInfo(), nullptr);
}

TEST_F(PromoUi, ClickingAPlayerReportsAndOpensItsGame) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsBackend::install(analytics);
    std::vector<std::string> opened;
    eng::setUrlOpenerForTest([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    GifPlayer* p = player(0);
    // This click must leave no event either: the count of 2 at the end comes from the two later
    // clicks.
    p->OnClick();  // not ready: nothing
    auto good = entry("a.gif", threeFrameGif());
    loaded({good});
    world.run(0.2);
    p->OnClick();
    // The player shares this entry, so it sees the new address. The click is still reported, but
    // the address is refused before it gets to the opener.
    good->Url = "javascript:alert(1)";
    p->OnClick();
    // The opener holds a reference to the local vector, so it is taken out before the test ends.
    eng::setUrlOpenerForTest({});
    EXPECT_EQ(analytics->count("event 导量GIF_1 点击=1"), 2);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/a.gif"}) << "only http(s) reaches the desktop";
}

TEST_F(PromoUi, NinthQuickTapOpensExactlyOneAboutPanelOnTheFrontCanvas) {
    auto* front = world.create("Front")->addComponent<ui::Canvas>();
    front->sortingLayer = 2;
    auto* hidden = world.create("HiddenFront")->addComponent<ui::Canvas>();
    // The highest layer belongs to an inactive canvas, which must be passed over in favour of the
    // active one at layer 2.
    hidden->sortingLayer = 9;
    hidden->gameObject().setActive(false);

    eng::GameObject* touch = world.scene().instantiate(eng::Resources::load(promo_prefabs::kAboutTouch), &canvas->transform());
    ASSERT_NE(touch, nullptr);
    auto* button = touch->getComponent<ui::Button>();
    EXPECT_EQ(button->target()->color, eng::Color(0.0f)) << "invisible";
    // Counts on both active canvases, so a panel opened on the wrong one is noticed too.
    auto panels = [&] { return front->gameObject().getComponentsInChildren<AboutCo>().size() +
                               canvas->gameObject().getComponentsInChildren<AboutCo>().size(); };

    world.run(1.0);  // the first tap comes well after the button woke
    // 0.3 s between taps stays within the half second that keeps a series going.
    auto tap = [&] {
        button->click();
        world.run(0.3);
    };
    for (int i = 1; i <= 8; ++i) tap();
    EXPECT_EQ(panels(), 0u) << "eight taps are not enough";
    tap();
    EXPECT_EQ(front->gameObject().getComponentsInChildren<AboutCo>().size(), 1u) << "the ninth opens it in front";
    // These bring the series to fifteen taps.
    for (int i = 0; i < 6; ++i) tap();
    EXPECT_EQ(panels(), 1u) << "further quick taps open no second panel";

    // A pause longer than half a second starts the count again.
    world.run(0.7);
    for (int i = 1; i <= 8; ++i) tap();
    EXPECT_EQ(panels(), 1u);
    // The last tap already ran 0.3 s, so the gap before this one is 0.9 s and the eight taps
    // before it are forgotten.
    world.run(0.6);
    tap();
    EXPECT_EQ(panels(), 1u) << "a slow ninth tap counts as the first";
}

TEST_F(PromoUi, AboutPanelShowsTheVersionAndClosesOnlyAfterItsFirstSecond) {
    eng::GameObject* panel = world.scene().instantiate(eng::Resources::load(promo_prefabs::kAboutPanel), &canvas->transform());
    ASSERT_NE(panel, nullptr);
    auto* about = panel->getComponent<AboutCo>();
    ASSERT_TRUE(about->_verText);
    EXPECT_EQ(about->_verText->text, "v1.9.3");
    // The handle turns false once the panel is destroyed, which a plain pointer could not show.
    eng::Handle<eng::GameObject> handle(panel);
    auto* button = panel->getComponent<ui::Button>();
    // The first click comes at 0.5 s and is ignored. The second comes after about 1.1 s, past the
    // limit of one second.
    world.run(0.5);
    button->click();
    world.step();
    EXPECT_TRUE(handle) << "cannot be closed during its first second";
    world.run(0.6);
    button->click();
    // The panel's removal is checked after one more frame, not straight after the click.
    world.step();
    EXPECT_FALSE(handle);
}

TEST_F(PromoUi, PromoDisplayPrefabHoldsTwoPlayersAndTheHiddenButton) {
    eng::GameObject* display = world.scene().instantiate(eng::Resources::load(promo_prefabs::kPromoDisplay), &canvas->transform());
    ASSERT_NE(display, nullptr);
    auto players = display->getComponentsInChildren<GifPlayer>();
    ASSERT_EQ(players.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(players[static_cast<size_t>(i)]->Index, i);
        ASSERT_TRUE(players[static_cast<size_t>(i)]->DisplayOnImage);
        EXPECT_FALSE(players[static_cast<size_t>(i)]->DisplayOnImage->enabled());
    }
    auto touches = display->getComponentsInChildren<TouchCo>();
    ASSERT_EQ(touches.size(), 1u);
    // The hidden button must carry a reference to the about panel's prefab, or the ninth tap would
    // have nothing to open.
    EXPECT_TRUE(touches[0]->_aboutPrefab.valid());
    EXPECT_TRUE(eng::Resources::exists(promo_prefabs::kPromoGif));
}

TEST_F(PromoUi, SetTowButtonWithOneButtonIgnoresTheOtherAndFollowsTheRecord) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsBackend::install(analytics);
    std::vector<std::string> opened;
    eng::setUrlOpenerForTest([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    IronManager* iron = IronManager::Instance();
    auto* more = world.create("More", &canvas->transform())->addComponent<ui::Button>();
    // A missing second button is allowed: it is left unset and the first one is handled as usual.
    iron->SetTowButton(more, nullptr);
    EXPECT_FALSE(more->gameObject().activeSelf()) << "no record yet";
    EXPECT_FALSE(iron->btnAppraise);

    auto record = std::make_shared<IronGameInfo>();
    record->Moreurl = "https://example.com/more";
    // Puts a record in place by hand, without a fetch. A second button is then passed in, because
    // SetTowButton sets visibility from the record present at the time of the call.
    iron->_ironGameInfo = record;
    auto* again = world.create("More2", &canvas->transform())->addComponent<ui::Button>();
    iron->SetTowButton(again, nullptr);
    EXPECT_TRUE(again->gameObject().activeSelf());
    // The record has a Moreurl but no Googleurl, so there is no review link to offer.
    EXPECT_FALSE(iron->appraise_URL(false)) << "no review link: hidden";
    again->click();
    eng::setUrlOpenerForTest({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/more"});
    EXPECT_EQ(analytics->count("event 更多游戏 请求=1"), 1);
}

TEST_F(PromoUi, GoogleInAppReviewRunsTheReviewWhenItStartsAndOnOpenReview) {
    std::vector<std::string> opened;
    eng::setUrlOpenerForTest([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    ServiceSettings s;
    s.storePageUrl = "https://store.example.com/sylvark";
    // The store page has to be set before the component starts, because it runs the review on its
    // own without a call to OpenReview.
    ServiceSettings::setCurrent(s);
    auto* review = world.create("Review")->addComponent<GoogleInAppReview>();
    world.step(5);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(eng::Log::count("open review over !"), 1);

    // Default settings have no store page, so the second review ends with PlayStoreNotFound and
    // the list of opened pages stays at one.
    ServiceSettings::setCurrent(ServiceSettings{});
    review->OpenReview();
    world.step(5);
    eng::setUrlOpenerForTest({});
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(eng::Log::contains("requestFlowOperation:PlayStoreNotFound"));
}
