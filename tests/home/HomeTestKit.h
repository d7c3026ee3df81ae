#pragma once
// What the wood, building and home tests share: a store in a temp folder, scripted ad network,
// recording analytics (the test main gives every test a fresh run and the game's statics reset).
#include "tests/services/ServicesFixture.h"

#include "content/Content.h"
#include "tests/services/RecordingAnalytics.h"
#include "tests/services/ScriptedAdNetwork.h"

#include "game/core/MessageCenter.h"
#include "game/core/PlayeData.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/flow/UiMain.h"
#include "game/player/PlayerController.h"
#include "game/services/ConstApp.h"
#include "game/services/ads/IronManager.h"
#include "game/services/analytics/JsonLinesAnalytics.h"
#include "game/services/ServiceSettings.h"
#include "game/services/ads/ShowInterstitialScript.h"
#include "game/services/ads/ShowRewardedVideoScript.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <optional>
#include <string>

namespace hometest {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.db"));
        installTestServices(net, analytics);
        world.emplace();
    }
    void TearDown() override {
        world.reset();
        eng::Prefs::instance().close();
    }
    eng::Scene& scene() { return world->scene(); }
    void step(int frames = 1) { world->step(frames); }
    void run(double seconds) { world->run(seconds); }

    eng::test::TempDir dir;
    std::shared_ptr<ScriptedAdNetwork> net;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::optional<eng::test::TestWorld> world;
};

// A store test with the shipped content registered in its run, as the runner registers it.
class ContentTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        content::registerAll(eng::Resources::registry());
    }
};

// A content test whose analytics go to the JSON-lines file the game writes, with the shipped
// home scene at hand.
class ScenarioTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        log = dir.path() / "analytics.jsonl";
        AnalyticsBackend::install(std::make_shared<JsonLinesAnalytics>(log));
    }
    // Creates the home scene the runner creates and runs its first frame.
    eng::GameObject* instantiateHome() {
        eng::Prefab home = eng::Resources::load("Sylvark/Scenes/Home");
        if (!home) return nullptr;
        eng::GameObject* root = scene().instantiate(home);
        step();
        return root;
    }
    std::string analyticsText() const {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path log;
};

} // namespace hometest
