/*
 * Plays a rewarded video over a frozen world and pays the caller through a stored callback.
 * showVideo() stores it and tries to show, now or after one wait, and both ways end in
 * showFrozen(). From then on two separate event paths matter: the reward event runs the callback,
 * and the close or failed-show event lets the world go on.
 */
#include "game/services/ads/ShowRewardedVideoScript.h"

#include "game/core/TimeFreeze.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/core/FindOrCreate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
// The world stands still while the video covers it.
constexpr char kOnScreen = 0;

// Call only after checking that a video is available. The hold is taken before the show, so that a
// failure reported during the call still finds a hold to release.
void showFrozen() {
    Sylvark::TimeFreeze::hold(&kOnScreen);
    AdNetwork::current().showRewardedVideo();
}
} // namespace

ShowRewardedVideoScript::CallBackHandler ShowRewardedVideoScript::callback;
eng::Handle<ShowRewardedVideoScript> ShowRewardedVideoScript::instance;

ShowRewardedVideoScript* ShowRewardedVideoScript::Instance() { return eng::findOrCreate(instance, "ShowRewardedVideoScript"); }

void ShowRewardedVideoScript::awake() {
    if (!instance || instance->destroyed()) instance = this;
}

// Unlike the interstitial's Init(), this requests no load: the house network has no public call
// for one and runs the video's load timer itself.
void ShowRewardedVideoScript::Init() {
    AdNetwork& n = AdNetwork::current();
    n.onRewardedVideoAdOpened += &RewardedVideoAdOpenedEvent;
    n.onRewardedVideoAdClosed += &RewardedVideoAdClosedEvent;
    n.onRewardedVideoAvailabilityChanged += &RewardedVideoAvailabilityChangedEvent;
    n.onRewardedVideoAdStarted += &RewardedVideoAdStartedEvent;
    n.onRewardedVideoAdEnded += &RewardedVideoAdEndedEvent;
    n.onRewardedVideoAdRewarded += &RewardedVideoAdRewardedEvent;
    n.onRewardedVideoAdShowFailed += &RewardedVideoAdShowFailedEvent;
    n.onRewardedVideoAdClicked += &RewardedVideoAdClickedEvent;
}

void ShowRewardedVideoScript::showVideo(CallBackHandler _callback) {
    // Must be stored before the next call, which may show the video at once. It replaces the
    // callback of an earlier request, paid or not.
    callback = std::move(_callback);
    ShowRewardedVideoButtonClicked();
}

void ShowRewardedVideoScript::ShowRewardedVideoButtonClicked() {
    if (AdNetwork::current().isRewardedVideoAvailable()) {
        TdScenes::event_custom("视频", "展示", "1");
        showFrozen();
        return;
    }
    eng::Log::info("rewarded video: not available, trying again in 6 seconds");
    startCoroutine(SleepShow());
}

eng::Routine ShowRewardedVideoScript::SleepShow() {
    co_await eng::seconds(6);
    // Asked again because the wait promises nothing. When there is still no video, the world was
    // never frozen, so there is nothing to undo.
    if (AdNetwork::current().isRewardedVideoAvailable()) {
        eng::Log::info("rewarded video: available after waiting, showing");
        showFrozen();
    } else {
        eng::Log::info("rewarded video: still not available after waiting, dropped");
    }
}

void ShowRewardedVideoScript::RewardedVideoAdOpenedEvent() { eng::Log::info("rewarded video: opened"); }
void ShowRewardedVideoScript::RewardedVideoAdClosedEvent() {
    eng::Log::info("rewarded video: closed");
    // Ends only the freeze. The callback is left alone, so the reward does not depend on whether
    // the close or the reward event arrives first.
    Sylvark::TimeFreeze::release(&kOnScreen);
}
void ShowRewardedVideoScript::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
    eng::Log::info("rewarded video: available {}", canShowAd);
}
void ShowRewardedVideoScript::RewardedVideoAdStartedEvent() { eng::Log::info("rewarded video: started"); }
void ShowRewardedVideoScript::RewardedVideoAdEndedEvent() { eng::Log::info("rewarded video: ended"); }

// The placement's amount and name go only to the log; what the player receives is up to the
// callback. Nothing here ends the hold, so the callback may run while the world is still frozen
// and should not wait on game time.
void ShowRewardedVideoScript::RewardedVideoAdRewardedEvent(const AdPlacement& ssp) {
    if (auto* td = TdScenes::Instance()) td->ShowCharge("视频");
    TdScenes::event_custom("视频", "激励成功", "1");
    eng::Log::info("rewarded video: rewarded {} {}", ssp.rewardAmount, ssp.rewardName);
    // A copy: the callback may ask for another video, which replaces the stored one.
    if (auto cb = callback) cb();
}

void ShowRewardedVideoScript::RewardedVideoAdShowFailedEvent(const AdError& error) {
    eng::Log::info("rewarded video: show failed, code {}: {}", error.code, error.description);
    // A failed show must release the hold itself, or the world would stay frozen with no video
    // over it. The callback is not run.
    Sylvark::TimeFreeze::release(&kOnScreen);
}

void ShowRewardedVideoScript::RewardedVideoAdClickedEvent(const AdPlacement& ssp) {
    eng::Log::info("rewarded video: clicked, placement {}", ssp.placementName);
}
