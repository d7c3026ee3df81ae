/*
 * Turns the game's banner calls into ad network calls and logs what the network reports back. It
 * holds no state of its own: whether a banner is loaded, visible, and at which edge is kept by the
 * network.
 */
#include "game/services/ads/ShowBannerScript.h"

#include "game/services/analytics/TdScenes.h"

#include "engine/core/Log.h"

// The handlers are static functions, so these subscriptions do not depend on the lifetime of a
// scene object.
void ShowBannerScript::Init() {
    AdNetwork& n = AdNetwork::current();
    n.onBannerAdLoaded += &BannerAdLoadedEvent;
    n.onBannerAdLoadFailed += &BannerAdLoadFailedEvent;
    n.onBannerAdClicked += &BannerAdClickedEvent;
    n.onBannerAdScreenPresented += &BannerAdScreenPresentedEvent;
    n.onBannerAdScreenDismissed += &BannerAdScreenDismissedEvent;
    n.onBannerAdLeftApplication += &BannerAdLeftApplicationEvent;
}

// Counts the request ("横幅" is banner, "请求" is request) before looking at the position, so a value
// such as 2 is counted but loads nothing.
void ShowBannerScript::showBanner(int _position) {
    TdScenes::event_custom("横幅", "请求", "1");
    if (_position == 0) {
        eng::Log::info("banner: loading at the top");
        AdNetwork::current().loadBanner(BannerPosition::Top);
    } else if (_position == 1) {
        eng::Log::info("banner: loading at the bottom");
        AdNetwork::current().loadBanner(BannerPosition::Bottom);
    }
}

// Separate from loading: HouseAdNetwork shows the strip when it is both loaded and visible, so
// true without a loaded banner displays nothing.
void ShowBannerScript::visibleBanner(bool _visible) {
    if (_visible) AdNetwork::current().displayBanner();
    else AdNetwork::current().hideBanner();
}

void ShowBannerScript::BannerAdLoadedEvent() { eng::Log::info("banner: loaded"); }
void ShowBannerScript::BannerAdLoadFailedEvent(const AdError& error) {
    eng::Log::info("banner: load failed, code {}: {}", error.code, error.description);
}
void ShowBannerScript::BannerAdClickedEvent() { eng::Log::info("banner: clicked"); }
void ShowBannerScript::BannerAdScreenPresentedEvent() { eng::Log::info("banner: screen presented"); }
void ShowBannerScript::BannerAdScreenDismissedEvent() { eng::Log::info("banner: screen dismissed"); }
void ShowBannerScript::BannerAdLeftApplicationEvent() { eng::Log::info("banner: left the application"); }
