/*
 * Turns the reports into text appended to one list in call order, so a test can compare a whole
 * sequence or tally entries with count and countPrefix. The expectations spell these formats out,
 * so changing a separator here breaks them. Asking for the device id leaves no line.
 */
#pragma once
// An analytics backend that keeps every report as one readable line.
#include "game/services/analytics/AnalyticsBackend.h"

#include <string>
#include <variant>
#include <vector>

class RecordingAnalytics : public AnalyticsBackend {
public:
    // Public so that a test can clear it after set-up and check only what follows.
    std::vector<std::string> lines;

    void start(const std::string& appId, const std::string& channelId) override { lines.push_back("start " + appId + " " + channelId); }
    std::string deviceId() override { return "device"; }
    void setAnonymousProfile(const std::string& id) override { lines.push_back("profile " + id); }
    void event(const std::string& id, const AnalyticsParams& params) override {
        std::string s = "event " + id;
        // A value that is not a string is written as "?", and pairs follow the container's own
        // order.
        for (const auto& [k, v] : params) s += " " + k + "=" + (std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "?");
        lines.push_back(s);
    }
    void missionBegin(const std::string& m) override { lines.push_back("begin " + m); }
    void missionCompleted(const std::string& m) override { lines.push_back("completed " + m); }
    void missionFailed(const std::string& m, const std::string& cause) override { lines.push_back("failed " + m + " [" + cause + "]"); }
    void chargeRequest(const std::string& order, const std::string& item, double amount, const std::string& currency,
                       double virtualAmount, const std::string& payment) override {
        // std::to_string prints six decimals, so an amount of 1 reads 1.000000.
        lines.push_back("charge " + order + " " + item + " " + std::to_string(amount) + " " + currency + " " +
                        std::to_string(virtualAmount) + " " + payment);
    }
    void chargeSuccess(const std::string& order) override { lines.push_back("paid " + order); }

    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    int countPrefix(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line.
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};
