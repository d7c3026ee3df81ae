#pragma once
// Rewarded videos. The caller's callback runs only on the reward event, so a video that fails,
// is not available or is closed early grants nothing. The last callback stays stored: a late
// or repeated reward event runs it again.
#include "game/services/ads/AdNetwork.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <functional>

class ShowRewardedVideoScript : public eng::Component {
public:
    using CallBackHandler = std::function<void()>;

    static CallBackHandler callback;
    static eng::Handle<ShowRewardedVideoScript> instance;
    // The live instance; else an existing one; else a new object "ShowRewardedVideoScript".
    static ShowRewardedVideoScript* Instance();

    void awake() override;

    void Init();
    void showVideo(CallBackHandler _callback);
    void ShowRewardedVideoButtonClicked();
    eng::Routine SleepShow();

    static void RewardedVideoAdOpenedEvent();
    static void RewardedVideoAdClosedEvent();
    static void RewardedVideoAvailabilityChangedEvent(bool canShowAd);
    static void RewardedVideoAdStartedEvent();
    static void RewardedVideoAdEndedEvent();
    static void RewardedVideoAdRewardedEvent(const AdPlacement& ssp);
    static void RewardedVideoAdShowFailedEvent(const AdError& error);
    static void RewardedVideoAdClickedEvent(const AdPlacement& ssp);
};
