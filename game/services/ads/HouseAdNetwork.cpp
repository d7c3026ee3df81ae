/*
 * Simulates an ad network inside the process: a load is a timer, its outcome a seeded random draw,
 * and an open ad an overlay state that ends when close is pressed. Requests change the state at
 * once, but their events are queued and delivered at the end of update, so callers never get a
 * callback from inside their own request. At most one overlay is open at a time, and init must
 * come before loads have any effect. Play time is counted separately to hold back interstitials.
 */
#include "game/services/ads/HouseAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cmath>

namespace {
// Error codes in the range ad networks commonly use.
constexpr int kNoFill = 509;
constexpr int kShowFailed = 520;
constexpr int kBannerNoFill = 606;
constexpr int kCapped = 526;
} // namespace

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings) : settings_(std::move(settings)), rng_(settings_.seed) {}

bool HouseAdNetwork::fills() {
    // splitmix64: a private stream, so ads never disturb the game's seeded draws.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits scaled by 2^-53 give a value from 0 up to but not including 1. With the
    // strict comparison below, a fill rate of 1 fills each time and 0 never does.
    double u = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    return u < settings_.fillRate;
}

AdPlacement HouseAdNetwork::placement() const { return {"DefaultRewardedVideo", settings_.rewardName, settings_.rewardAmount}; }

std::string HouseAdNetwork::advertisingId() {
    // House ads track nobody: the all-zero id is the standard "limited tracking" value.
    return "00000000-0000-0000-0000-000000000000";
}

void HouseAdNetwork::validateIntegration() { eng::Log::info("house ads: integration complete, nothing external needed"); }

void HouseAdNetwork::init(const std::string& appKey) {
    if (initialized_) return;
    initialized_ = true;
    // Rewarded videos load by themselves from here on, while banners and interstitials wait for an
    // explicit load call.
    videoLoad_.start(settings_.loadLatency);
    const bool offer = settings_.offerwall;
    post([this, offer] { onOfferwallAvailable.fire(offer); });
}

void HouseAdNetwork::loadBanner(BannerPosition position) {
    if (!initialized_) return;
    bannerPosition_ = position;
    // A new request drops the loaded banner and restarts the wait, unlike loadInterstitial, which
    // ignores a request while one is loading or ready.
    bannerLoaded_ = false;
    bannerLoad_.start(settings_.loadLatency);
}

void HouseAdNetwork::loadInterstitial() {
    if (!initialized_ || interstitialReady_ || interstitialLoad_.running) return;
    interstitialLoad_.start(settings_.loadLatency);
}

bool HouseAdNetwork::interstitialCapped() const {
    // Both waits must be over. With the defaults of 180 and 90 seconds, 200 seconds of play in
    // total but only 30 since the last interstitial is still capped.
    return installPlay_ < settings_.firstInterstitialAfter || sinceInterstitial_ < settings_.interstitialInterval;
}

void HouseAdNetwork::countPlay(double dt) {
    auto& store = eng::Prefs::instance();
    // The store may open after the first frames, so this is retried until it succeeds once. Taking
    // the larger value keeps the saved count from being lowered by the few seconds counted so far:
    // 120 saved and 2 counted gives 120.
    if (!installLoaded_ && store.isOpen()) {
        installLoaded_ = true;
        installPlay_ = std::max(installPlay_, static_cast<double>(store.getInt(kInstallPlayKey, 0)));
    }
    // This must run before the early return below, because the interval between interstitials
    // matters long after the first wait is over.
    sinceInterstitial_ += dt;
    if (installPlay_ >= settings_.firstInterstitialAfter) return;  // nothing left to count
    const double before = installPlay_;
    // The store is written only when a whole second is crossed, for example from 59.99 to 60.01,
    // rather than on each frame.
    installPlay_ += dt;
    // Whole seconds are enough to carry over a relaunch; the count stops once the wait is over.
    if (installLoaded_ && std::floor(installPlay_) != std::floor(before))
        store.setInt(kInstallPlayKey, static_cast<int>(installPlay_));
}

void HouseAdNetwork::showInterstitial() {
    // The cap is reported only when the ad could otherwise be shown. The ad stays ready, so a
    // later attempt needs no new load.
    if (interstitialReady_ && overlay_ == Overlay::None && interstitialCapped()) {
        post([this] { onInterstitialAdShowFailed.fire({kCapped, "Show Fail - Placement capped"}); });
        return;
    }
    if (overlay_ != Overlay::None || !interstitialReady_) {
        post([this] { onInterstitialAdShowFailed.fire({kShowFailed, "Show Fail - No ads to show"}); });
        return;
    }
    interstitialReady_ = false;
    overlay_ = Overlay::Interstitial;
    // Play is not counted while an overlay is open, so the interval effectively runs from the
    // moment this ad is closed.
    sinceInterstitial_ = 0;
    post([this] { onInterstitialAdOpened.fire(); });
    post([this] { onInterstitialAdShowSucceeded.fire(); });
}

void HouseAdNetwork::showRewardedVideo() {
    if (overlay_ != Overlay::None || !videoAvailable_) {
        post([this] { onRewardedVideoAdShowFailed.fire({kShowFailed, "Show Fail - No ads to show"}); });
        return;
    }
    // The video is used up now, but its replacement starts loading only when this one is closed.
    videoAvailable_ = false;
    overlay_ = Overlay::RewardedVideo;
    videoLeft_ = settings_.videoSeconds;
    videoWatched_ = false;
    post([this] { onRewardedVideoAdOpened.fire(); });
    post([this] { onRewardedVideoAvailabilityChanged.fire(false); });
    post([this] { onRewardedVideoAdStarted.fire(); });
}

void HouseAdNetwork::showOfferwall() {
    if (overlay_ != Overlay::None || !isOfferwallAvailable()) {
        post([this] { onOfferwallShowFailed.fire({kShowFailed, "Show Fail - Offerwall not available"}); });
        return;
    }
    overlay_ = Overlay::Offerwall;
    post([this] { onOfferwallOpened.fire(); });
}

void HouseAdNetwork::pressClose() {
    switch (overlay_) {
    case Overlay::None:
        return;
    case Overlay::Interstitial:
        post([this] { onInterstitialAdClosed.fire(); });
        break;
    case Overlay::RewardedVideo:
        // Closing before the end forfeits the reward: the rewarded event was never sent.
        post([this] { onRewardedVideoAdClosed.fire(); });
        videoLoad_.start(settings_.loadLatency);
        break;
    case Overlay::Offerwall:
        post([this] { onOfferwallClosed.fire(); });
        break;
    }
    // The overlay is gone at once, before the closed event is delivered, so a handler of that
    // event can already show another ad.
    overlay_ = Overlay::None;
    videoLeft_ = 0;
}

void HouseAdNetwork::pressAd() {
    switch (overlay_) {
    case Overlay::None:
        return;
    case Overlay::Interstitial:
        post([this] { onInterstitialAdClicked.fire(); });
        break;
    case Overlay::RewardedVideo: {
        AdPlacement p = placement();
        post([this, p] { onRewardedVideoAdClicked.fire(p); });
        break;
    }
    case Overlay::Offerwall: {
        const int credits = settings_.offerwallCredits;
        // The event carries both this grant and the running total: with 10 credits per offer, the
        // second press reports 10 and 20. The map is captured by value, so a further press cannot
        // change an event still waiting.
        offerwallTotal_ += credits;
        std::map<std::string, std::string> dict{{"credits", std::to_string(credits)},
                                                {"totalCredits", std::to_string(offerwallTotal_)},
                                                {"totalCreditsFlag", "false"}};
        post([this, dict] { onOfferwallAdCredited.fire(dict); });
        break;
    }
    }
}

void HouseAdNetwork::pressBanner() {
    if (bannerShown()) post([this] { onBannerAdClicked.fire(); });
}

void HouseAdNetwork::update(float realSeconds) {
    // A pause freezes loads, play time and the running video, but events already queued are still
    // delivered below.
    if (!paused_) {
        const double dt = realSeconds;
        if (overlay_ == Overlay::None) countPlay(dt);
        if (bannerLoad_.advance(dt)) {
            // One draw is made per finished load, so the results depend on the seed and on the
            // order in which loads finish.
            if (fills()) {
                bannerLoaded_ = true;
                bannerVisible_ = true;
                post([this] { onBannerAdLoaded.fire(); });
            } else {
                post([this] { onBannerAdLoadFailed.fire({kBannerNoFill, "Load Fail - No fill"}); });
            }
        }
        if (interstitialLoad_.advance(dt)) {
            if (fills()) {
                interstitialReady_ = true;
                post([this] { onInterstitialAdReady.fire(); });
            } else {
                post([this] { onInterstitialAdLoadFailed.fire({kNoFill, "Load Fail - No fill"}); });
            }
        }
        if (videoLoad_.advance(dt)) {
            if (fills()) {
                videoAvailable_ = true;
                post([this] { onRewardedVideoAvailabilityChanged.fire(true); });
            } else {
                // No event is sent here, because availability has not changed.
                videoLoad_.start(settings_.noFillRetrySeconds);  // still unavailable; try again later
            }
        }
        // The watched flag makes the end and the reward fire once per video. The overlay stays
        // open until pressClose, so the closed event follows the reward.
        if (overlay_ == Overlay::RewardedVideo && !videoWatched_) {
            videoLeft_ -= dt;
            if (videoLeft_ <= 0) {
                videoLeft_ = 0;
                videoWatched_ = true;
                AdPlacement p = placement();
                post([this] { onRewardedVideoAdEnded.fire(); });
                post([this, p] { onRewardedVideoAdRewarded.fire(p); });
            }
        }
    }
    // Deliver what is due; events posted by handlers wait for the next frame.
    auto due = std::move(queue_);
    // A moved-from container has no guaranteed content, so it is emptied explicitly. Handlers can
    // then post into it without disturbing the loop over the local list.
    queue_.clear();
    for (auto& e : due) e();
}
