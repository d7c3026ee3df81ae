#pragma once
// The analytics service behind TdScenes. The default backend appends one JSON object per line
// to analytics.jsonl in the data directory (JsonLinesAnalytics.h); tests install their own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

// A value of an event's parameter map. The game only sends texts.
using AnalyticsValue = std::variant<std::string, long long, double, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void start(const std::string& appId, const std::string& channelId) = 0;
    virtual std::string deviceId() = 0;
    virtual void setAnonymousProfile(const std::string& profileId) = 0;
    virtual void event(const std::string& eventId, const AnalyticsParams& params) = 0;
    virtual void missionBegin(const std::string& missionId) = 0;
    virtual void missionCompleted(const std::string& missionId) = 0;
    virtual void missionFailed(const std::string& missionId, const std::string& cause) = 0;
    virtual void chargeRequest(const std::string& orderId, const std::string& itemId, double currencyAmount,
                               const std::string& currencyType, double virtualCurrencyAmount,
                               const std::string& paymentType) = 0;
    virtual void chargeSuccess(const std::string& orderId) = 0;

    // The backend of this run: the installed one, else the JSON-lines file in the data directory.
    static AnalyticsBackend& current();
    static void install(std::shared_ptr<AnalyticsBackend> backend);
    static void uninstall();
};

// Wall-clock Unix seconds for the services; tests may fix it.
namespace ServiceClock {
int64_t unixSeconds();
void set(std::function<int64_t()> clock);  // empty: the system clock
} // namespace ServiceClock
