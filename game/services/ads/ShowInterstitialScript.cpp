/*
 * Shows a full-screen ad over a frozen world and keeps the next one loading. A request stores its
 * callbacks and then reaches ShowOK() either directly or through the one delayed retry in
 * SleepShow(). From there the network's events take over: a close or a failed show ends the
 * freeze, and a successful or failed show requests the next load.
 */
#include "game/services/ads/ShowInterstitialScript.h"

#include "game/core/TimeFreeze.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/FindOrCreate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
// The world stands still while the interstitial covers it.
constexpr char kOnScreen = 0;
} // namespace

ShowInterstitialScript::CallBackHandler ShowInterstitialScript::IntersShowCallback;
ShowInterstitialScript::CallBackHandler ShowInterstitialScript::IntersCloseCallback;
eng::Handle<ShowInterstitialScript> ShowInterstitialScript::instance;

ShowInterstitialScript* ShowInterstitialScript::Instance() { return eng::findOrCreate(instance, "ShowInterstitialScript"); }

void ShowInterstitialScript::awake() {
    if (!instance || instance->destroyed()) instance = this;
}

// Relies on IronManager::Init(), which clears the event lists first and runs once, so each handler
// is subscribed a single time. The first load is requested only after the handlers are in place.
void ShowInterstitialScript::Init() {
    AdNetwork& n = AdNetwork::current();
    n.onInterstitialAdReady += &InterstitialAdReadyEvent;
    n.onInterstitialAdLoadFailed += &InterstitialAdLoadFailedEvent;
    n.onInterstitialAdShowSucceeded += &InterstitialAdShowSucceededEvent;
    n.onInterstitialAdShowFailed += &InterstitialAdShowFailedEvent;
    n.onInterstitialAdClicked += &InterstitialAdClickedEvent;
    n.onInterstitialAdOpened += &InterstitialAdOpenedEvent;
    n.onInterstitialAdClosed += &InterstitialAdClosedEvent;
    LoadInterstitialButtonClicked();
}

void ShowInterstitialScript::LoadInterstitialButtonClicked() {
    eng::Log::info("interstitial: load requested");
    AdNetwork::current().loadInterstitial();
}

void ShowInterstitialScript::ShowInterstitialButtonClicked(CallBackHandler _IntersShowCallback,
                                                           CallBackHandler _IntersCloseCallback) {
    // Stored before readiness is known, because the retry in SleepShow() carries no callbacks of
    // its own and finds them here.
    IntersShowCallback = std::move(_IntersShowCallback);
    IntersCloseCallback = std::move(_IntersCloseCallback);
    if (AdNetwork::current().isInterstitialReady()) {
        ShowOK();
        return;
    }
    LoadInterstitialButtonClicked();
    eng::Log::info("interstitial: not ready, trying again in 6 seconds");
    startCoroutine(SleepShow());
}

void ShowInterstitialScript::ShowOK() {
    if (auto* td = TdScenes::Instance()) td->ShowCharge("插屏");
    TdScenes::event_custom("插屏", "展示", "1");
    // The address of kOnScreen, not its value, is the token, and every release must pass the same
    // one. The hold comes before the show: if a failure were reported during that call, a hold
    // taken afterwards would have no release left to end it.
    Sylvark::TimeFreeze::hold(&kOnScreen);
    AdNetwork::current().showInterstitial();
    // A copy: the callback may start a new request that replaces it.
    if (auto cb = IntersShowCallback) cb();
}

eng::Routine ShowInterstitialScript::SleepShow() {
    co_await eng::seconds(6);
    // Readiness is asked anew. The house network also answers no while interstitials are capped,
    // so a loaded ad with 4 seconds of play left on the cap can still appear here if play goes on
    // during the wait, while one with 20 seconds left is dropped and neither callback runs.
    if (AdNetwork::current().isInterstitialReady()) {
        eng::Log::info("interstitial: ready after waiting, showing");
        ShowOK();
    } else {
        eng::Log::info("interstitial: still not ready after waiting, dropped");
    }
}

void ShowInterstitialScript::InterstitialAdReadyEvent() { eng::Log::info("interstitial: ready"); }

void ShowInterstitialScript::InterstitialAdLoadFailedEvent(const AdError& error) {
    eng::Log::info("interstitial: load failed, code {}: {}", error.code, error.description);
}

void ShowInterstitialScript::InterstitialAdShowSucceededEvent() {
    eng::Log::info("interstitial: shown");
    // The next ad is requested as soon as this one is up, so it can load while the player is still
    // looking.
    if (auto* i = Instance()) i->LoadInterstitialButtonClicked();
}

void ShowInterstitialScript::InterstitialAdShowFailedEvent(const AdError& error) {
    eng::Log::info("interstitial: show failed, code {}: {}", error.code, error.description);
    // ShowOK() has already frozen the world, so a failed show must give up the hold here and not
    // count on a close event.
    Sylvark::TimeFreeze::release(&kOnScreen);
    if (auto* i = Instance()) i->LoadInterstitialButtonClicked();
}

void ShowInterstitialScript::InterstitialAdClickedEvent() {
    eng::Log::info("interstitial: clicked");
    if (auto cb = IntersCloseCallback) cb();
}

void ShowInterstitialScript::InterstitialAdOpenedEvent() { eng::Log::info("interstitial: opened"); }

void ShowInterstitialScript::InterstitialAdClosedEvent() {
    eng::Log::info("interstitial: closed");
    // Released before the callback, so game code that continues from here is no longer under this
    // ad's hold.
    Sylvark::TimeFreeze::release(&kOnScreen);
    if (auto cb = IntersCloseCallback) cb();
}
