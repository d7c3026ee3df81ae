#pragma once
// The ad network behind the ad wrappers. Everything a network reports arrives as one of the
// events below, always on the main thread (from inside a frame step or a call of the game).
// The default network is the house-ads network (HouseAdNetwork.h); tests install their own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct AdError {
    int code = 0;
    std::string description;
};

// A rewarded-video placement.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

// A multicast event: handlers run in subscription order.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void operator+=(Handler h) { handlers_.push_back(std::move(h)); }
    void fire(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) h(args...);
    }
    size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

enum class BannerPosition { Top, Bottom };

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // --- banner
    AdEvent<> onBannerAdLoaded;
    AdEvent<const AdError&> onBannerAdLoadFailed;
    AdEvent<> onBannerAdClicked;
    AdEvent<> onBannerAdScreenPresented;
    AdEvent<> onBannerAdScreenDismissed;
    AdEvent<> onBannerAdLeftApplication;
    // --- interstitial
    AdEvent<> onInterstitialAdReady;
    AdEvent<const AdError&> onInterstitialAdLoadFailed;
    AdEvent<> onInterstitialAdShowSucceeded;
    AdEvent<const AdError&> onInterstitialAdShowFailed;
    AdEvent<> onInterstitialAdClicked;
    AdEvent<> onInterstitialAdOpened;
    AdEvent<> onInterstitialAdClosed;
    // --- rewarded video
    AdEvent<> onRewardedVideoAdOpened;
    AdEvent<> onRewardedVideoAdClosed;
    AdEvent<bool> onRewardedVideoAvailabilityChanged;
    AdEvent<> onRewardedVideoAdStarted;
    AdEvent<> onRewardedVideoAdEnded;
    AdEvent<const AdPlacement&> onRewardedVideoAdRewarded;
    AdEvent<const AdError&> onRewardedVideoAdShowFailed;
    AdEvent<const AdPlacement&> onRewardedVideoAdClicked;
    // --- offerwall
    AdEvent<> onOfferwallClosed;
    AdEvent<> onOfferwallOpened;
    AdEvent<const AdError&> onOfferwallShowFailed;
    AdEvent<const std::map<std::string, std::string>&> onOfferwallAdCredited;
    AdEvent<const AdError&> onGetOfferwallCreditsFailed;
    AdEvent<bool> onOfferwallAvailable;

    // Drops every subscription (a new service layer is about to subscribe).
    void clearEvents();

    // --- set-up
    virtual void setClientSideCallbacks(bool on) = 0;
    virtual std::string advertisingId() = 0;
    virtual void validateIntegration() = 0;
    virtual void init(const std::string& appKey) = 0;
    virtual void onApplicationPause(bool paused) = 0;
    // --- formats
    virtual void loadBanner(BannerPosition position) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial() = 0;
    virtual bool isRewardedVideoAvailable() = 0;
    virtual void showRewardedVideo() = 0;
    virtual bool isOfferwallAvailable() = 0;
    virtual void showOfferwall() = 0;

    // Called once per frame with the real (unscaled) frame time; networks that deliver
    // events later do it here.
    virtual void update(float realSeconds) {}

    // The network of this run: the installed one, else a house-ads network made from the
    // current settings.
    static AdNetwork& current();
    static void install(std::shared_ptr<AdNetwork> network);
    static void uninstall();
};
