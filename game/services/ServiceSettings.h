#pragma once
// Deployment settings of the service layer. Read once from `services.json` in the data
// directory, then overridden by the environment:
//   SYLVARK_ANALYTICS_APP_ID   32 uppercase hexadecimal characters
//   SYLVARK_AD_APP_KEY          8 lowercase hexadecimal characters
//   SYLVARK_CHANNEL_ID          a host name (the app store's), e.g. play.google.com
//   SYLVARK_HOUSE_ADS_FILL_RATE, SYLVARK_HOUSE_ADS_LATENCY, SYLVARK_HOUSE_ADS_VIDEO_SECONDS
//   SYLVARK_PROMO_HOST          promotion server: host[:port] (https) or http(s)://host[:port]
//   SYLVARK_STORE_PAGE_URL      http(s) address the desktop's in-app review opens
// A value of the wrong form is rejected with a log line and the default is kept. The ids
// are never written to the log in full (see Masked).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct HouseAdSettings {
    double fillRate = 1.0;           // chance that a load fills, 0..1
    double loadLatency = 1.0;        // seconds from a load request to its outcome
    double videoSeconds = 15.0;      // length of a rewarded video
    double noFillRetrySeconds = 30.0;  // a rewarded video that did not fill is reloaded after this
    bool offerwall = false;          // whether the house network offers an offerwall
    int offerwallCredits = 10;       // credits one completed offer grants
    uint64_t seed = 1;               // fill draws, kept apart from the game's generator
    std::string rewardName = "Reward";
    int rewardAmount = 1;
    // The interstitial cap, as ad networks apply it: seconds of play between two interstitials
    // ("interstitial_interval") and before the first one of a fresh install
    // ("first_interstitial_after"). Rewarded videos, which the player asks for, are never capped.
    double interstitialInterval = 90.0;
    double firstInterstitialAfter = 180.0;
};

struct ServiceSettings {
    std::string analyticsAppId = "00000000000000000000000000000000";
    std::string adAppKey = "00000000";
    std::string channelId = "play.google.com";
    HouseAdSettings houseAds;
    // File keys "promo_host" and "store_page_url". Empty: no promotion server (the game-info
    // fetch fails at once) and no store page (the in-app review reports a failure).
    std::string promoHost;
    std::string storePageUrl;

    // Loads the file (missing is fine, malformed is logged) and the environment.
    static ServiceSettings load(const std::filesystem::path& file);
    // The settings of this run: loaded from the data directory on first use.
    static const ServiceSettings& current();
    static void setCurrent(const ServiceSettings& s);
    static void resetCurrent();

    static bool isAnalyticsAppId(std::string_view s);
    static bool isAdAppKey(std::string_view s);
    static bool isChannelId(std::string_view s);
    static bool isPromoHost(std::string_view s);
    static bool isStorePageUrl(std::string_view s);
    // "scheme://host[:port]" of the promotion server (https when no scheme was given); empty
    // when no host is set.
    std::string promoOrigin() const;
    // A secret as it may appear in the log: its first characters and its length.
    static std::string Masked(std::string_view secret);
};
