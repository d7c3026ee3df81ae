#pragma once
// The promotion tests' world: the real promotion server on a loopback port, the real HTTP
// client polled by the frames, a data directory and store of their own, a recording analytics
// backend and a recording URL opener. A "launch" is a fresh scene with the promotion display
// and the two settings-panel buttons; the store and the cache folder outlive it, as they do
// between two runs of the game.
#include "RecordingAnalytics.h"
#include "ScriptedAdNetwork.h"
#include "ServicesFixture.h"

#include "content/Content.h"
#include "content/prefabs/promo/PromoPrefabs.h"
#include "game/services/promotion/GifNet.h"
#include "game/services/promotion/GifPlayer.h"
#include "game/services/gameinfo/InAppReview.h"
#include "game/services/ads/IronManager.h"
#include "game/services/ServiceSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/net/Http.h"
#include "engine/net/OpenUrl.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/net/NetTestUtil.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace promotest {

inline std::filesystem::path sampleGifs() { return eng::Paths::contentDir() / "promo" / "gifs"; }

struct Launch {
    eng::test::TestWorld world{0.02f};  // one fixed step per frame
    eng::ui::Button* moreGames = nullptr;
    eng::ui::Button* review = nullptr;
    std::vector<GifPlayer*> players;

    Launch() {
        eng::GameObject* canvas = world.create("Canvas");
        canvas->addComponent<eng::ui::Canvas>();
        eng::GameObject* display = world.scene().instantiate(eng::Resources::load(promo_prefabs::kPromoDisplay),
                                                             &canvas->transform());
        players = display->getComponentsInChildren<GifPlayer>();
        moreGames = world.create("MoreGames", &canvas->transform())->addComponent<eng::ui::Button>();
        review = world.create("Review", &canvas->transform())->addComponent<eng::ui::Button>();
    }
    IronManager& iron() { return *IronManager::Instance(); }
    GifNet& gifs() { return *GifNet::Instance(); }
    // The settings panel hands its buttons over when it starts, then the services start.
    void start() {
        iron().SetTowButton(moreGames, review);
        iron().Init();
    }
    // Steps frames until `done` holds; real time passes between frames so the server can answer.
    bool runUntil(const std::function<bool()>& done, double maxRealSeconds = 30.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool playing() const {
        for (auto* p : players)
            if (!p->_ironGifInfo) return false;
        return true;
    }
};

class PromoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new nettest::TempDir("promo-game");
        std::filesystem::create_directories(root_->path / "records");
        std::filesystem::create_directories(root_->path / "gifs");
        server_ = new nettest::PromoServer(root_->path);
    }
    static void TearDownTestSuite() {
        delete server_;
        delete root_;
        server_ = nullptr;
        root_ = nullptr;
    }

    void SetUp() override {
        ASSERT_GT(server_->port(), 0) << server_->firstLine();
        content::registerPromo(eng::Resources::registry());
        std::error_code ec;
        std::filesystem::remove_all(root_->path / "gifs", ec);
        std::filesystem::create_directories(root_->path / "gifs");
        net_ = std::make_shared<ScriptedAdNetwork>();
        analytics = std::make_shared<RecordingAnalytics>();
        AdNetwork::install(net_);
        AnalyticsBackend::install(analytics);
        settings.analyticsAppId = "0123456789ABCDEF0123456789ABCDEF";
        settings.adAppKey = "1a2b3c4d";
        settings.promoHost = "http://127.0.0.1:" + std::to_string(server_->port());
        ServiceSettings::setCurrent(settings);
        ConstApp::Reload();
        eng::Paths::setDataDir(data_.path);
        ASSERT_TRUE(eng::Prefs::instance().open(data_.path / "prefs.db"));
        eng::setUrlOpenerForTest([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        launch_.reset();
        eng::setUrlOpenerForTest({});
        eng::Prefs::instance().close();
    }

    void setSettings() {
        ServiceSettings::setCurrent(settings);
        ConstApp::Reload();
    }
    static void serveRecord(const std::string& json) { nettest::writeFile(root_->path / "records" / "tovi.json", json); }
    static void serveGif(const std::string& name, const std::string& bytes) {
        nettest::writeFile(root_->path / "gifs" / name, bytes);
    }
    static void serveSamples() {
        for (const char* n : {"tovi_woodcutter.gif", "tovi_skeleton.gif"})
            serveGif(n, nettest::readFile(sampleGifs() / n));
    }
    static void removeServedGifs() {
        std::filesystem::remove_all(root_->path / "gifs");
        std::filesystem::create_directories(root_->path / "gifs");
    }
    // A new run of the game: a fresh scene, the store read back from its file.
    Launch& relaunch() {
        launch_.reset();
        eng::Http::cancelAll();
        eng::Prefs::instance().close();
        EXPECT_TRUE(eng::Prefs::instance().open(data_.path / "prefs.db"));
        launch_ = std::make_unique<Launch>();
        return *launch_;
    }
    std::filesystem::path cache() const { return data_.path / "promo"; }
    const std::filesystem::path& dataDir() const { return data_.path; }
    std::string base() const { return server_->base(); }

    static inline nettest::TempDir* root_ = nullptr;
    static inline nettest::PromoServer* server_ = nullptr;
    ServiceSettings settings;
    std::shared_ptr<ScriptedAdNetwork> net_;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::vector<std::string> opened;

private:
    nettest::TempDir data_{"promo-data"};
    std::unique_ptr<Launch> launch_;
};

} // namespace promotest
