/*
 * Opens the offerwall when the network has one and turns its credit events into a number for the
 * game. showOfferwall stores the caller's callback; later, OfferwallAdCreditedEvent parses the
 * credited amount from text and hands it to that callback. The remaining events are only logged.
 * The callback is not cleared after use, so several credit events after one request each reach it.
 */
#include "game/services/ads/ShowOfferwallScript.h"

#include "game/services/analytics/TdScenes.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

ShowOfferwallScript::CallBackHandler ShowOfferwallScript::callback;

void ShowOfferwallScript::Init() {
    AdNetwork& n = AdNetwork::current();
    n.onOfferwallClosed += &OfferwallClosedEvent;
    n.onOfferwallOpened += &OfferwallOpenedEvent;
    n.onOfferwallShowFailed += &OfferwallShowFailedEvent;
    n.onOfferwallAdCredited += &OfferwallAdCreditedEvent;
    n.onGetOfferwallCreditsFailed += &GetOfferwallCreditsFailedEvent;
    n.onOfferwallAvailable += &OfferwallAvailableEvent;
}

// Counts the request ("请求") whether or not an offerwall is available; the display event ("展示")
// follows only when one was asked to open.
void ShowOfferwallScript::showOfferwall(CallBackHandler _callback) {
    TdScenes::event_custom("优惠墙", "请求", "1");
    callback = std::move(_callback);
    if (AdNetwork::current().isOfferwallAvailable()) {
        AdNetwork::current().showOfferwall();
        TdScenes::event_custom("优惠墙", "展示", "1");
    } else {
        eng::Log::info("offerwall: not available");
    }
}

void ShowOfferwallScript::OfferwallClosedEvent() { eng::Log::info("offerwall: closed"); }
void ShowOfferwallScript::OfferwallOpenedEvent() { eng::Log::info("offerwall: opened"); }
void ShowOfferwallScript::OfferwallShowFailedEvent(const AdError& error) {
    eng::Log::info("offerwall: show failed, code {}: {}", error.code, error.description);
}

void ShowOfferwallScript::OfferwallAdCreditedEvent(const std::map<std::string, std::string>& dict) {
    TdScenes::event_custom("优惠墙", "激励成功", "1");
    // A missing key reads as an empty string, so a record without "credits" is rejected below like
    // any other malformed amount.
    auto get = [&](const char* key) {
        auto it = dict.find(key);
        return it == dict.end() ? std::string() : it->second;
    };
    const std::string credits = get("credits");
    eng::Log::info("offerwall: credits {}, total credits {}", credits, get("totalCredits"));
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would
    // otherwise reject a good amount.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(credits.c_str(), &end, 10);
    // The whole text must be a number that fits an int: "250" passes, "12x" stops at the x, and
    // "3000000000" fits a long long but exceeds INT_MAX. Empty text needs its own test, since
    // strtoll would leave end on the terminator and return 0.
    if (credits.empty() || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) {
        eng::Log::error("offerwall: credits \"{}\" are not a 32-bit integer; nothing granted", credits);
        return;
    }
    // Runs a copy, as the callback may open the offerwall again and replace the stored one.
    if (auto cb = callback) cb(static_cast<int>(n));
}

void ShowOfferwallScript::GetOfferwallCreditsFailedEvent(const AdError& error) {
    eng::Log::info("offerwall: getting credits failed, code {}: {}", error.code, error.description);
}

void ShowOfferwallScript::OfferwallAvailableEvent(bool canShowOfferwal) {
    eng::Log::info("offerwall: available {}", canShowOfferwal);
}
