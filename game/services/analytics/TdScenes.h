#pragma once
// Analytics facade: custom events, level missions and the ad charge reports. Every shown
// interstitial and every rewarded-video reward is booked as a payment of type "AD" and
// reported as paid three times, about 3 seconds apart.
#include "game/services/analytics/AnalyticsBackend.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <map>
#include <string>

class TdScenes : public eng::Component {
public:
    static eng::Handle<TdScenes> instance;
    // The live instance; else an existing one in the scene; else a new object "TdScenes".
    static TdScenes* Instance();

    static constexpr int LV_BEGIN = 0;
    static constexpr int LV_COMPLET = 1;
    static constexpr int LV_FAILED = 2;

    // Order id -> charge-success reports still to send.
    std::map<std::string, int> ChargeDic;
    float _lastTime = 0.0f;

    void awake() override;
    void fixedUpdate() override;

    // Starts the analytics backend with the deployment's app id and channel.
    void init();

    static void event_custom(const std::string& _eventId, const std::string& _key, const std::string& _value);
    static void event_dic(const std::string& _eventId, const AnalyticsParams& parameters);
    static void event_lv(int state, const std::string& missionId, const std::string& cause);

    // Books one ad charge. Its order id is the current Unix second; a second booking within
    // the same second gets "<second>-2", then "-3", ..., so every booking is reported.
    void ShowCharge(const std::string& _iapId);
    // Whole seconds since 1970-01-01 00:00 UTC.
    static int64_t GetTimeStamp();

private:
    int64_t lastOrderSecond_ = INT64_MIN;
    int sameSecondCount_ = 0;
};
