/*
 * Turns each analytics call into one JSON object and appends it to the log file as a line. The
 * reporting methods share one path: line() stamps the time and type, the method adds its fields
 * with texts cleaned by validUtf8, dump() makes the text and write() appends it. The file is
 * opened by the first write and stays open until a write fails or the object is destroyed. The
 * device id takes a separate path, through a small file beside the log.
 */
#include "game/services/analytics/JsonLinesAnalytics.h"

#include "game/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"

#include <cerrno>
#include <cstring>
#include <random>

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    // Bytes are compared as unsigned char because plain char may be signed, and then 0x80 and
    // above would be negative.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The bounds test comes first, so a sequence cut off by the end of the text counts as invalid
    // and nothing past the end is read.
    const auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        // The second byte alone decides these cases: E0 80 80 would be an overlong form, and ED A0
        // 80 would be the surrogate U+D800.
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
        if (c == 0xED && b(i + 1) > 0x9F) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
        // F4 8F BF BF is U+10FFFF, the last code point; F4 90 80 80 would be the next one.
        if (c == 0xF4 && b(i + 1) > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    // Reached by a stray continuation byte (0x80 to 0xBF), by 0xC0 or 0xC1, and by 0xF5 and above.
    return 0;
}

// Every text as valid UTF-8: a byte that starts no valid sequence becomes U+FFFD, one for each
// such byte, as the file has always had it.
std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Steps one byte only, so a valid sequence right after a bad byte is still found. A
            // text ending in the cut-off pair E2 82 yields two U+FFFD, one for each byte.
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

eng::Json text(std::string_view s) { return validUtf8(s); }

// The checks cover the other alternatives of the variant, so the final get can only meet a bool.
eng::Json value(const AnalyticsValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return text(*s);
    if (auto* i = std::get_if<long long>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;  // not finite: null
    return std::get<bool>(v);
}

// A line of one kind; the caller adds the rest of its fields in order.
eng::Json line(const char* type) {
    eng::Json j;
    j["ts"] = ServiceClock::unixSeconds();
    j["type"] = type;
    return j;
}

// Indent -1 keeps the object on one line, and line breaks inside texts are escaped, so a record
// never spans two lines. Non-ASCII text stays as UTF-8, and the replace handler keeps dump from
// throwing on invalid bytes.
std::string dump(const eng::Json& j) { return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace); }

// Accepts just the form deviceId() generates: 32 characters, digits or lowercase a to f. Uppercase
// hex is refused.
bool isDeviceId(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

std::string JsonLinesAnalytics::quote(std::string_view s) { return dump(text(s)); }

// Only stores the path; the log file is not created until something is written.
JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (out_) std::fclose(out_);
}

// The two failures differ. If the file cannot be opened, failed_ stays set and later lines are
// dropped without another message. If a write fails, the file is closed and the line is not
// retried, but the next call tries to open the file again.
void JsonLinesAnalytics::write(const std::string& object) {
    if (!out_ && !failed_) {
        std::error_code ec;
        // The error code is not checked here: if the directory is missing after this, fopen fails
        // and reports it. A bare file name has no parent to create.
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        // Append mode keeps the lines of earlier runs.
        out_ = std::fopen(file_.c_str(), "ab");
        if (!out_) {
            failed_ = true;  // said once; the game goes on without analytics
            eng::Log::error("analytics: cannot open {}: {}", file_.string(), std::strerror(errno));
        }
    }
    if (!out_) return;
    const std::string line = object + "\n";
    // The flush belongs to the check because fwrite may only fill the buffer, and a full disk may
    // not show until the flush.
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
        eng::Log::error("analytics: cannot write {}: {}", file_.string(), std::strerror(errno));
        std::fclose(out_);
        out_ = nullptr;  // reopened for the next line
    }
}

// The app id goes to the log only, through Masked; the record in the file carries the channel.
void JsonLinesAnalytics::start(const std::string& appId, const std::string& channelId) {
    eng::Log::info("analytics: writing to {} (app id {})", file_.string(), ServiceSettings::Masked(appId));
    eng::Json j = line("start");
    j["channel"] = text(channelId);
    write(dump(j));
}

std::string JsonLinesAnalytics::deviceId() {
    if (!deviceId_.empty()) return deviceId_;
    // One random id per installation, kept beside the log so later runs report the same player.
    const auto idFile = file_.parent_path() / "analytics_device_id";
    // This local hides the helper function text() for the rest of the method.
    std::string text, error;
    if (eng::readWholeFile(idFile, 256, text, error)) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Anything but a well-formed id is ignored, and a new one is then generated and written
        // over it.
        if (isDeviceId(text)) deviceId_ = text;
    }
    if (deviceId_.empty()) {
        std::random_device rd;
        static constexpr char kHex[] = "0123456789abcdef";
        // Each digit takes the low four bits of a random number, so 32 digits make 128 bits.
        for (int i = 0; i < 32; ++i) deviceId_ += kHex[rd() & 15];
        // If saving fails, the id still holds for this object's lifetime, but a later run will
        // generate another.
        if (!eng::writeFileAtomically(idFile, deviceId_ + "\n", error))
            eng::Log::warn("analytics: cannot keep the device id: {}", error);
    }
    return deviceId_;
}

void JsonLinesAnalytics::setAnonymousProfile(const std::string& profileId) {
    eng::Json j = line("profile");
    j["profile"] = text(profileId);
    j["profile_type"] = "anonymous";
    write(dump(j));
}

void JsonLinesAnalytics::event(const std::string& eventId, const AnalyticsParams& params) {
    eng::Json j = line("event");
    j["id"] = text(eventId);
    // Starts as an object, so an event without parameters writes {} and not null.
    eng::Json map = eng::Json::object();
    // Keys are cleaned too, so two keys that differ only in invalid bytes can become equal; the
    // later one in map order then replaces the earlier.
    for (const auto& [k, v] : params) map[validUtf8(k)] = value(v);
    j["params"] = std::move(map);
    write(dump(j));
}

void JsonLinesAnalytics::missionBegin(const std::string& missionId) {
    eng::Json j = line("mission");
    j["state"] = "begin";
    j["mission"] = text(missionId);
    write(dump(j));
}

void JsonLinesAnalytics::missionCompleted(const std::string& missionId) {
    eng::Json j = line("mission");
    j["state"] = "completed";
    j["mission"] = text(missionId);
    write(dump(j));
}

// Of the three mission records, only this one has a cause.
void JsonLinesAnalytics::missionFailed(const std::string& missionId, const std::string& cause) {
    eng::Json j = line("mission");
    j["state"] = "failed";
    j["mission"] = text(missionId);
    j["cause"] = text(cause);
    write(dump(j));
}

void JsonLinesAnalytics::chargeRequest(const std::string& orderId, const std::string& itemId, double currencyAmount,
                                       const std::string& currencyType, double virtualCurrencyAmount,
                                       const std::string& paymentType) {
    eng::Json j = line("charge_request");
    j["order"] = text(orderId);
    j["item"] = text(itemId);
    j["amount"] = currencyAmount;
    j["currency"] = text(currencyType);
    j["virtual_amount"] = virtualCurrencyAmount;
    j["payment"] = text(paymentType);
    write(dump(j));
}

// Carries nothing but the order id, which ties it to the charge_request line. TdScenes sends it
// several times for one order, so repeated lines are expected.
void JsonLinesAnalytics::chargeSuccess(const std::string& orderId) {
    eng::Json j = line("charge_success");
    j["order"] = text(orderId);
    write(dump(j));
}
