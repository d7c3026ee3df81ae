#pragma once
// The default ad network: our own house ads, shown inside the game. An interstitial is an
// overlay with a close button; a rewarded video is an overlay with a countdown that grants
// the reward only when it has run to the end, and a close button that ends it at any time;
// the banner sits at the requested screen edge. Loads take `loadLatency` seconds and fill
// with chance `fillRate`. Events are queued and delivered from update(), on the main thread.
// Interstitials are capped by seconds of play (time not paused and not under an overlay): none
// before `firstInterstitialAfter` seconds of the install's play (kept in the store, so a
// relaunch does not start it again), then at most one per `interstitialInterval`; while capped
// no interstitial is ready and a show is refused.
//
// This class is the overlays' whole state and behaviour; a view draws overlay(),
// videoSecondsLeft() and the banner, and forwards the player's presses.
#include "game/services/ads/AdNetwork.h"
#include "game/services/ServiceSettings.h"

#include <cstdint>
#include <functional>
#include <vector>

class HouseAdNetwork : public AdNetwork {
public:
    enum class Overlay { None, Interstitial, RewardedVideo, Offerwall };

    explicit HouseAdNetwork(HouseAdSettings settings);

    void setClientSideCallbacks(bool on) override { clientSideCallbacks_ = on; }
    std::string advertisingId() override;
    void validateIntegration() override;
    void init(const std::string& appKey) override;
    void onApplicationPause(bool paused) override { paused_ = paused; }
    void loadBanner(BannerPosition position) override;
    void displayBanner() override { bannerVisible_ = true; }
    void hideBanner() override { bannerVisible_ = false; }
    void loadInterstitial() override;
    bool isInterstitialReady() override { return interstitialReady_ && !interstitialCapped(); }
    void showInterstitial() override;
    bool isRewardedVideoAvailable() override { return videoAvailable_; }
    void showRewardedVideo() override;
    bool isOfferwallAvailable() override { return initialized_ && settings_.offerwall; }
    void showOfferwall() override;
    void update(float realSeconds) override;

    // --- what the player sees
    Overlay overlay() const { return overlay_; }
    // Seconds left on the rewarded video's countdown (0 once watched to the end).
    float videoSecondsLeft() const { return static_cast<float>(videoLeft_); }
    bool videoWatchedToEnd() const { return videoWatched_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerShown() const { return bannerLoaded_ && bannerVisible_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    bool initialized() const { return initialized_; }
    bool paused() const { return paused_; }
    const HouseAdSettings& settings() const { return settings_; }
    bool interstitialCapped() const;
    // Seconds of play counted by the cap: of the whole install, and since the last interstitial.
    double installPlaySeconds() const { return installPlay_; }
    double secondsSinceInterstitial() const { return sinceInterstitial_; }

    // Where the install's seconds of play are kept.
    static constexpr const char* kInstallPlayKey = "HouseAds_PlaySeconds";

    // --- what the player does
    void pressClose();   // the overlay's close button
    void pressAd();      // a click on the ad shown in the overlay (completes an offer)
    void pressBanner();

private:
    struct Timer {
        bool running = false;
        double left = 0;
        void start(double seconds) { running = true; left = seconds; }
        // True once, when it runs out.
        bool advance(double dt) {
            if (!running) return false;
            left -= dt;
            if (left > 0) return false;
            running = false;
            return true;
        }
    };
    bool fills();
    void post(std::function<void()> event) { queue_.push_back(std::move(event)); }
    AdPlacement placement() const;

    HouseAdSettings settings_;
    uint64_t rng_;
    std::vector<std::function<void()>> queue_;
    bool initialized_ = false;
    bool clientSideCallbacks_ = false;
    bool paused_ = false;
    Overlay overlay_ = Overlay::None;

    Timer bannerLoad_;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;

    Timer interstitialLoad_;
    bool interstitialReady_ = false;

    Timer videoLoad_;
    bool videoAvailable_ = false;
    double videoLeft_ = 0;
    bool videoWatched_ = false;

    long long offerwallTotal_ = 0;

    void countPlay(double dt);
    bool installLoaded_ = false;
    double installPlay_ = 0;
    double sinceInterstitial_ = 1e18;  // none shown yet in this run
};
