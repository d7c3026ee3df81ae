#pragma once
// A world with a scripted ad network, a recording analytics backend, fixed settings and a
// fixed clock (the test main resets the game's shared state around each test).
#include "ScriptedAdNetwork.h"
#include "RecordingAnalytics.h"

#include "game/services/ConstApp.h"
#include "game/core/TimeFreeze.h"
#include "game/services/ads/IronManager.h"
#include "game/services/ServiceSettings.h"
#include "game/services/ads/ShowInterstitialScript.h"
#include "game/services/ads/ShowOfferwallScript.h"
#include "game/services/ads/ShowRewardedVideoScript.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

// Installs a scripted ad network and a recording analytics backend with default settings: what
// every test that runs game code over the service layer starts from.
inline void installTestServices(std::shared_ptr<ScriptedAdNetwork>& net, std::shared_ptr<RecordingAnalytics>& analytics) {
    net = std::make_shared<ScriptedAdNetwork>();
    analytics = std::make_shared<RecordingAnalytics>();
    AdNetwork::install(net);
    AnalyticsBackend::install(analytics);
    ServiceSettings::setCurrent(ServiceSettings{});
    ConstApp::Reload();
}

class ServicesTest : public ::testing::Test {
protected:
    static constexpr const char* kAppId = "0123456789ABCDEF0123456789ABCDEF";
    static constexpr const char* kAppKey = "1a2b3c4d";

    void SetUp() override {
        net = std::make_shared<ScriptedAdNetwork>();
        analytics = std::make_shared<RecordingAnalytics>();
        AdNetwork::install(net);
        AnalyticsBackend::install(analytics);
        ServiceSettings s;
        s.analyticsAppId = kAppId;
        s.adAppKey = kAppKey;
        s.channelId = "play.example.com";
        ServiceSettings::setCurrent(s);
        ConstApp::Reload();
        ServiceClock::set([this] { return clock; });
    }

    IronManager& iron() {
        IronManager* m = IronManager::Instance();
        m->Init();
        return *m;
    }

    int64_t clock = 1700000000;
    std::shared_ptr<ScriptedAdNetwork> net;
    std::shared_ptr<RecordingAnalytics> analytics;
    eng::test::TestWorld world{0.02f};  // one fixed step per frame
};
