#pragma once
// The banner: requested once at start at the bottom edge; its events are only logged.
#include "game/services/ads/AdNetwork.h"

class ShowBannerScript {
public:
    ShowBannerScript() = delete;

    static void Init();
    // 0 top, 1 bottom; any other value only counts the request.
    static void showBanner(int _position);
    static void visibleBanner(bool _visible);

    static void BannerAdLoadedEvent();
    static void BannerAdLoadFailedEvent(const AdError& error);
    static void BannerAdClickedEvent();
    static void BannerAdScreenPresentedEvent();
    static void BannerAdScreenDismissedEvent();
    static void BannerAdLeftApplicationEvent();
};
