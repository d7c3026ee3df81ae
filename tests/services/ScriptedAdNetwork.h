/*
 * Commands append a fixed text to one list, while the availability queries answer from flags and
 * leave no entry, so polling does not disturb a comparison of that list. No event fires by itself:
 * the test fires the ones inherited from AdNetwork, in whatever order it wants to try.
 */
#pragma once
// An ad network driven by the test: readiness is set by hand, every call is recorded and any
// event can be fired on demand.
#include "game/services/ads/AdNetwork.h"

#include <string>
#include <vector>

class ScriptedAdNetwork : public AdNetwork {
public:
    bool interstitialReady = false;
    bool videoAvailable = false;
    bool offerwallAvailable = false;
    std::vector<std::string> calls;

    void setClientSideCallbacks(bool on) override { calls.push_back(on ? "clientSideCallbacks(true)" : "clientSideCallbacks(false)"); }
    std::string advertisingId() override { return "ad-id"; }
    void validateIntegration() override { calls.push_back("validateIntegration"); }
    void init(const std::string& appKey) override { calls.push_back("init(" + appKey + ")"); }
    void onApplicationPause(bool paused) override { calls.push_back(paused ? "pause(true)" : "pause(false)"); }
    void loadBanner(BannerPosition p) override { calls.push_back(p == BannerPosition::Top ? "loadBanner(top)" : "loadBanner(bottom)"); }
    void displayBanner() override { calls.push_back("displayBanner"); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void loadInterstitial() override { calls.push_back("loadInterstitial"); }
    bool isInterstitialReady() override { return interstitialReady; }
    void showInterstitial() override {
        calls.push_back("showInterstitial");
        // Showing uses the ad up, so a test that wants a second one must set the flag again.
        interstitialReady = false;
    }
    bool isRewardedVideoAvailable() override { return videoAvailable; }
    // The video flag stays set, unlike the interstitial one, so several shows can follow each
    // other.
    void showRewardedVideo() override { calls.push_back("showRewardedVideo"); }
    bool isOfferwallAvailable() override { return offerwallAvailable; }
    void showOfferwall() override { calls.push_back("showOfferwall"); }

    int count(const std::string& call) const {
        int n = 0;
        // Compares the whole text, arguments included: "init" does not match "init(key)".
        for (const auto& c : calls) n += c == call;
        return n;
    }
};
