/*
 * Brings the ad layer up once and then hands the game's ad calls to one wrapper per ad format.
 * Init() runs in a fixed order: key, event lists, network, wrappers, and last the game-info
 * request. After that update() feeds the network unscaled time, which is what makes its loads
 * finish and its queued events reach the wrappers.
 */
#include "game/services/ads/IronManager.h"

#include "engine/core/FindOrCreate.h"

#include "game/services/ads/AdNetwork.h"
#include "game/services/ConstApp.h"
#include "game/services/ServiceSettings.h"
#include "game/services/ads/ShowBannerScript.h"
#include "game/services/ads/ShowInterstitialScript.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

eng::Handle<IronManager> IronManager::instance;

IronManager* IronManager::Instance() { return eng::findOrCreate(instance, "IronManager"); }

void IronManager::awake() {
    // The first live component keeps the handle; a second one takes it only once the first is
    // destroyed.
    if (!instance || instance->destroyed()) instance = this;
}

void IronManager::update() {
    if (isInit) AdNetwork::current().update(scene().time().unscaledDeltaTime);
}

void IronManager::Init() {
    if (isInit) return;
    // Set before any work, so a second call, even one made during start-up, returns without
    // subscribing twice.
    isInit = true;
    eng::Log::info("ads: starting the service layer {}", sdkVer);
    ConstApp::Load();
    if (auto* td = TdScenes::Instance()) td->init();
    // Read only after ConstApp::Load() above.
    appKey = ConstApp::Iron_Android_appKey;

    AdNetwork& network = AdNetwork::current();
    // A service layer of an earlier scene may have subscribed; this one takes over.
    network.clearEvents();
    network.setClientSideCallbacks(true);
    eng::Log::info("ads: advertising id {}", network.advertisingId());
    network.validateIntegration();
    eng::Log::info("ads: engine version {}", sdkVer);
    eng::Log::info("ads: starting the ad network with app key {}", ServiceSettings::Masked(appKey));
    network.init(appKey);

    eng::Log::info("ads: starting the ad formats");
    // The wrappers come after clearEvents(), which would otherwise drop their handlers.
    // Subscribing after network.init() loses nothing with the house network, whose events wait in
    // a queue until update().
    ShowBannerScript::Init();
    if (auto* i = ShowInterstitialScript::Instance()) i->Init();
    if (auto* v = ShowRewardedVideoScript::Instance()) v->Init();
    ShowOfferwallScript::Init();
    eng::Log::info("ads: ready");
    startCoroutine(GetWebIronInfo());
}

void IronManager::showBanner(int _position) { ShowBannerScript::showBanner(_position); }

void IronManager::bannerVisible(bool _visible) { ShowBannerScript::visibleBanner(_visible); }

void IronManager::showChaping() {
    // Null gives two empty callbacks, which also replace those of an earlier request; they are
    // tested before each call.
    if (auto* i = ShowInterstitialScript::Instance()) i->ShowInterstitialButtonClicked(nullptr, nullptr);
}

void IronManager::showVideo(ShowRewardedVideoScript::CallBackHandler _callback) {
    if (auto* v = ShowRewardedVideoScript::Instance()) v->showVideo(std::move(_callback));
}

bool IronManager::VideoAvailable() { return AdNetwork::current().isRewardedVideoAvailable(); }

void IronManager::showOffer(ShowOfferwallScript::CallBackHandler _callback) {
    ShowOfferwallScript::showOfferwall(std::move(_callback));
}

void IronManager::onApplicationPause(bool isPaused) {
    eng::Log::info("ads: application paused {}", isPaused);
    AdNetwork::current().onApplicationPause(isPaused);
}
