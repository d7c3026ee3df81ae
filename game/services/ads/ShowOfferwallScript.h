/*
 * Declares the offerwall wrapper as static functions around one stored callback, so it needs
 * neither an object nor a scene.
 */
#pragma once
// The offerwall: shown when available, no retry; granted credits go to the last callback.
#include "game/services/ads/AdNetwork.h"

#include <functional>
#include <map>
#include <string>

class ShowOfferwallScript {
public:
    using CallBackHandler = std::function<void(int n)>;

    ShowOfferwallScript() = delete;

    // Overwritten by each showOfferwall call, even when no offerwall is available. May be empty,
    // in which case credited amounts are passed to nobody.
    static CallBackHandler callback;

    static void Init();
    static void showOfferwall(CallBackHandler _callback);

    static void OfferwallClosedEvent();
    static void OfferwallOpenedEvent();
    static void OfferwallShowFailedEvent(const AdError& error);
    static void OfferwallAdCreditedEvent(const std::map<std::string, std::string>& dict);
    static void GetOfferwallCreditsFailedEvent(const AdError& error);
    static void OfferwallAvailableEvent(bool canShowOfferwal);
};
