#pragma once
// Analytics as a JSON-lines file: one object per line, UTF-8, each with "ts" (Unix seconds)
// and "type". Lines are appended and flushed one by one, so a crash loses at most the line
// being written and never garbles earlier ones.
//   {"ts":T,"type":"start","channel":C}
//   {"ts":T,"type":"profile","profile":ID,"profile_type":"anonymous"}
//   {"ts":T,"type":"event","id":ID,"params":{K:V,...}}
//   {"ts":T,"type":"mission","state":"begin"|"completed"|"failed","mission":ID,"cause":TEXT}
//   {"ts":T,"type":"charge_request","order":O,"item":I,"amount":1.0,"currency":"CNY","virtual_amount":1.0,"payment":"AD"}
//   {"ts":T,"type":"charge_success","order":O}
#include "game/services/analytics/AnalyticsBackend.h"

#include <cstdio>
#include <filesystem>
#include <string>

class JsonLinesAnalytics : public AnalyticsBackend {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file);
    ~JsonLinesAnalytics() override;

    void start(const std::string& appId, const std::string& channelId) override;
    std::string deviceId() override;
    void setAnonymousProfile(const std::string& profileId) override;
    void event(const std::string& eventId, const AnalyticsParams& params) override;
    void missionBegin(const std::string& missionId) override;
    void missionCompleted(const std::string& missionId) override;
    void missionFailed(const std::string& missionId, const std::string& cause) override;
    void chargeRequest(const std::string& orderId, const std::string& itemId, double currencyAmount,
                       const std::string& currencyType, double virtualCurrencyAmount,
                       const std::string& paymentType) override;
    void chargeSuccess(const std::string& orderId) override;

    const std::filesystem::path& file() const { return file_; }

    // JSON text of one string, quoted; invalid UTF-8 becomes U+FFFD.
    static std::string quote(std::string_view text);

private:
    // Appends one JSON object (its text, without the newline) as a line.
    void write(const std::string& object);

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool failed_ = false;
    std::string deviceId_;
};
