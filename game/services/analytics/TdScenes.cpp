/*
 * Passes events, level missions and ad charges on to the AnalyticsBackend that is current when the
 * call is made, so no method here keeps a backend of its own. The event calls are static and
 * stateless. Charges need the component: ShowCharge books an order in ChargeDic, and fixedUpdate
 * works through that map on a timer until the order has had its reports.
 */
#include "game/services/analytics/TdScenes.h"

#include "engine/core/FindOrCreate.h"

#include "game/services/ConstApp.h"
#include "game/services/ServiceSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <vector>

eng::Handle<TdScenes> TdScenes::instance;

TdScenes* TdScenes::Instance() { return eng::findOrCreate(instance, "TdScenes"); }

void TdScenes::awake() {
    if (!instance || instance->destroyed()) instance = this;
}

void TdScenes::init() {
    ConstApp::Load();
    eng::Log::info("analytics: starting");
    const std::string& channel = ServiceSettings::current().channelId;
    AnalyticsBackend& backend = AnalyticsBackend::current();
    backend.start(ConstApp::Td_appId, channel);
    eng::Log::info("analytics: started");
    backend.setAnonymousProfile(backend.deviceId());
}

void TdScenes::event_custom(const std::string& _eventId, const std::string& _key, const std::string& _value) {
    AnalyticsBackend::current().event(_eventId, {{_key, _value}});
}

void TdScenes::event_dic(const std::string& _eventId, const AnalyticsParams& parameters) {
    AnalyticsBackend::current().event(_eventId, parameters);
}

void TdScenes::event_lv(int state, const std::string& missionId, const std::string& cause) {
    AnalyticsBackend& backend = AnalyticsBackend::current();
    switch (state) {
    case LV_BEGIN:
        eng::Log::info("analytics: mission {} begun", missionId);
        backend.missionBegin(missionId);
        break;
    case LV_COMPLET:
        eng::Log::info("analytics: mission {} completed", missionId);
        backend.missionCompleted(missionId);
        break;
    case LV_FAILED:
        eng::Log::info("analytics: mission {} failed", missionId);
        backend.missionFailed(missionId, cause);
        break;
    // An unknown state is dropped without a report or a log line.
    default:
        break;
    }
}

int64_t TdScenes::GetTimeStamp() { return ServiceClock::unixSeconds(); }

void TdScenes::ShowCharge(const std::string& _iapId) {
    const int64_t now = GetTimeStamp();
    // With bookings at 100, at 101 and, after the clock went back, at 100 again, the count
    // restarts at 1, finds "100" still in ChargeDic and gives "100-2".
    if (now == lastOrderSecond_) {
        ++sameSecondCount_;
    } else {
        lastOrderSecond_ = now;
        sameSecondCount_ = 1;
    }
    std::string orderId;
    // A clock set back could meet an order still pending; step past it rather than merge.
    for (;; ++sameSecondCount_) {
        orderId = std::to_string(now);
        if (sameSecondCount_ > 1) {
            orderId += '-';
            orderId += std::to_string(sameSecondCount_);
        }
        if (!ChargeDic.contains(orderId)) break;
    }
    ChargeDic[orderId] = 3;
    AnalyticsBackend::current().chargeRequest(orderId, _iapId, 1.0, "CNY", 1.0, "AD");
}

void TdScenes::fixedUpdate() {
    // The timer runs whether or not orders are pending, so a new order's first report can come at
    // the next step or up to about 3 seconds later.
    if (_lastTime > 3.0f) {
        // Looping over a copy lets finished orders be erased from the map on the way.
        const std::vector<std::pair<std::string, int>> snapshot(ChargeDic.begin(), ChargeDic.end());
        AnalyticsBackend& backend = AnalyticsBackend::current();
        for (const auto& [order, left] : snapshot) {
            backend.chargeSuccess(order);
            // An order booked with 3 goes to 2, then 1, and is erased right after its third
            // report.
            if (left - 1 <= 0) ChargeDic.erase(order);
            else ChargeDic[order] = left - 1;
        }
        _lastTime = 0.0f;
    }
    _lastTime += scene().time().deltaTime;
}
