#include "game/services/analytics/JsonLinesAnalytics.h"

#include "game/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/data/Files.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
        if (c == 0xED && b(i + 1) > 0x9F) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
        if (c == 0xF4 && b(i + 1) > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

std::string number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    // The shortest text that reads back the same.
    for (int p = 1; p <= 17; ++p) {
        char t[40];
        std::snprintf(t, sizeof t, "%.*g", p, v);
        if (std::strtod(t, nullptr) == v) {
            std::strcpy(buf, t);
            break;
        }
    }
    std::string s = buf;
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

std::string value(const AnalyticsValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return JsonLinesAnalytics::quote(*s);
    if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return number(*d);
    return std::get<bool>(v) ? "true" : "false";
}

std::string field(const char* key, const std::string& jsonValue) {
    return std::string(",\"") + key + "\":" + jsonValue;
}

bool isDeviceId(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

std::string JsonLinesAnalytics::quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no valid sequence
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (out_) std::fclose(out_);
}

void JsonLinesAnalytics::write(const std::string& fields) {
    if (!out_ && !failed_) {
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        out_ = std::fopen(file_.c_str(), "ab");
        if (!out_) {
            failed_ = true;  // said once; the game goes on without analytics
            eng::Log::error("analytics: cannot open {}: {}", file_.string(), std::strerror(errno));
        }
    }
    if (!out_) return;
    std::string line = "{\"ts\":" + std::to_string(ServiceClock::unixSeconds()) + fields + "}\n";
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
        eng::Log::error("analytics: cannot write {}: {}", file_.string(), std::strerror(errno));
        std::fclose(out_);
        out_ = nullptr;  // reopened for the next line
    }
}

void JsonLinesAnalytics::start(const std::string& appId, const std::string& channelId) {
    eng::Log::info("analytics: writing to {} (app id {})", file_.string(), ServiceSettings::Masked(appId));
    write(field("type", quote("start")) + field("channel", quote(channelId)));
}

std::string JsonLinesAnalytics::deviceId() {
    if (!deviceId_.empty()) return deviceId_;
    // One random id per installation, kept beside the log so later runs report the same player.
    const auto idFile = file_.parent_path() / "analytics_device_id";
    std::string text, error;
    if (eng::readWholeFile(idFile, 256, text, error)) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (isDeviceId(text)) deviceId_ = text;
    }
    if (deviceId_.empty()) {
        std::random_device rd;
        static constexpr char kHex[] = "0123456789abcdef";
        for (int i = 0; i < 32; ++i) deviceId_ += kHex[rd() & 15];
        if (!eng::writeFileAtomically(idFile, deviceId_ + "\n", error))
            eng::Log::warn("analytics: cannot keep the device id: {}", error);
    }
    return deviceId_;
}

void JsonLinesAnalytics::setAnonymousProfile(const std::string& profileId) {
    write(field("type", quote("profile")) + field("profile", quote(profileId)) + field("profile_type", quote("anonymous")));
}

void JsonLinesAnalytics::event(const std::string& eventId, const AnalyticsParams& params) {
    std::string map = "{";
    bool first = true;
    for (const auto& [k, v] : params) {
        if (!first) map += ',';
        first = false;
        map += quote(k) + ":" + value(v);
    }
    map += "}";
    write(field("type", quote("event")) + field("id", quote(eventId)) + field("params", map));
}

void JsonLinesAnalytics::missionBegin(const std::string& missionId) {
    write(field("type", quote("mission")) + field("state", quote("begin")) + field("mission", quote(missionId)));
}

void JsonLinesAnalytics::missionCompleted(const std::string& missionId) {
    write(field("type", quote("mission")) + field("state", quote("completed")) + field("mission", quote(missionId)));
}

void JsonLinesAnalytics::missionFailed(const std::string& missionId, const std::string& cause) {
    write(field("type", quote("mission")) + field("state", quote("failed")) + field("mission", quote(missionId)) +
          field("cause", quote(cause)));
}

void JsonLinesAnalytics::chargeRequest(const std::string& orderId, const std::string& itemId, double currencyAmount,
                                       const std::string& currencyType, double virtualCurrencyAmount,
                                       const std::string& paymentType) {
    write(field("type", quote("charge_request")) + field("order", quote(orderId)) + field("item", quote(itemId)) +
          field("amount", number(currencyAmount)) + field("currency", quote(currencyType)) +
          field("virtual_amount", number(virtualCurrencyAmount)) + field("payment", quote(paymentType)));
}

void JsonLinesAnalytics::chargeSuccess(const std::string& orderId) {
    write(field("type", quote("charge_success")) + field("order", quote(orderId)));
}
