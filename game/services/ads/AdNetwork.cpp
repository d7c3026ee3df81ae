/*
 * Keeps the ad network of the run and empties its event lists. current() creates a house-ads
 * network when none is held, so a replacement should be installed before anyone subscribes:
 * subscriptions belong to the network object and do not move to the next one. clearEvents() names
 * each event, so a new event needs its own line there.
 */
#include "game/services/ads/AdNetwork.h"

#include "game/services/ads/HouseAdNetwork.h"
#include "game/services/ServiceSettings.h"

namespace {
std::shared_ptr<AdNetwork> g_network;
}

void AdNetwork::clearEvents() {
    onBannerAdLoaded.clear();
    onBannerAdLoadFailed.clear();
    onBannerAdClicked.clear();
    onBannerAdScreenPresented.clear();
    onBannerAdScreenDismissed.clear();
    onBannerAdLeftApplication.clear();
    onInterstitialAdReady.clear();
    onInterstitialAdLoadFailed.clear();
    onInterstitialAdShowSucceeded.clear();
    onInterstitialAdShowFailed.clear();
    onInterstitialAdClicked.clear();
    onInterstitialAdOpened.clear();
    onInterstitialAdClosed.clear();
    onRewardedVideoAdOpened.clear();
    onRewardedVideoAdClosed.clear();
    onRewardedVideoAvailabilityChanged.clear();
    onRewardedVideoAdStarted.clear();
    onRewardedVideoAdEnded.clear();
    onRewardedVideoAdRewarded.clear();
    onRewardedVideoAdShowFailed.clear();
    onRewardedVideoAdClicked.clear();
    onOfferwallClosed.clear();
    onOfferwallOpened.clear();
    onOfferwallShowFailed.clear();
    onOfferwallAdCredited.clear();
    onGetOfferwallCreditsFailed.clear();
    onOfferwallAvailable.clear();
}

AdNetwork& AdNetwork::current() {
    // The settings are read only at this moment; later changes to them take effect after
    // uninstall() and a fresh current().
    if (!g_network) g_network = std::make_shared<HouseAdNetwork>(ServiceSettings::current().houseAds);
    return *g_network;
}

void AdNetwork::install(std::shared_ptr<AdNetwork> network) { g_network = std::move(network); }
void AdNetwork::uninstall() { g_network.reset(); }
