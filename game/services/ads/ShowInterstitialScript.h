#pragma once
// Interstitials: shown at once when one is ready; otherwise a load is requested and the show
// is tried once more 6 seconds later. A failed load is not retried until the next request.
#include "game/services/ads/AdNetwork.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <functional>

class ShowInterstitialScript : public eng::Component {
public:
    using CallBackHandler = std::function<void()>;

    // Of the most recent show request; either may be empty.
    static CallBackHandler IntersShowCallback;
    static CallBackHandler IntersCloseCallback;

    static eng::Handle<ShowInterstitialScript> instance;
    // The live instance; else an existing one; else a new object "ShowInterstitialScript".
    static ShowInterstitialScript* Instance();

    void awake() override;

    void Init();
    void LoadInterstitialButtonClicked();
    void ShowInterstitialButtonClicked(CallBackHandler _IntersShowCallback, CallBackHandler _IntersCloseCallback);
    void ShowOK();
    eng::Routine SleepShow();

    static void InterstitialAdReadyEvent();
    static void InterstitialAdLoadFailedEvent(const AdError& error);
    static void InterstitialAdShowSucceededEvent();
    static void InterstitialAdShowFailedEvent(const AdError& error);
    static void InterstitialAdClickedEvent();
    static void InterstitialAdOpenedEvent();
    static void InterstitialAdClosedEvent();
};
