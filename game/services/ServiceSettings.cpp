/*
 * Builds the service settings in layers: the struct's defaults, then the JSON file, then the
 * environment. Every id, address and number passes a check before it replaces the value below it,
 * so one bad entry costs only itself and leaves the earlier layer's value in place. The result is
 * cached on first use and shared by reference until it is replaced or reset. Host checking and
 * origin building share the same scheme parsing, so what passes the check can be turned into an
 * origin.
 */
#include "game/services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "engine/net/OpenUrl.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace {

std::optional<ServiceSettings> g_current;

bool allOf(std::string_view s, size_t length, bool (*ok)(char)) {
    // The length must match exactly, so an empty or padded value fails before any character is
    // looked at.
    if (s.size() != length) return false;
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

const char* env(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset, so it cannot blank out a value that came
    // from the file.
    return v && *v ? v : nullptr;
}

// Takes `value` for `target` when `valid` accepts it; otherwise says so and keeps the default.
void takeId(std::string& target, std::string_view value, bool (*valid)(std::string_view), const char* what,
            const char* source) {
    if (valid(value)) {
        target = std::string(value);
        return;
    }
    // The rejected text may still be a real id with a typing error, so it is logged only in masked
    // form.
    eng::Log::error("services: {} from {} ({}) is not of the expected form; using the default", what, source,
                    ServiceSettings::Masked(value));
}

void takeNumber(double& target, const eng::Json& v, double lo, double hi, const char* what, const char* source) {
    // Both bounds are inclusive. The type test comes first because get<double>() is only
    // meaningful on a number.
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
        eng::Log::error("services: {} from {} must be a number from {} to {}; using {}", what, source, lo, hi, target);
        return;
    }
    target = v.get<double>();
}

void takeNumberText(double& target, const char* text, double lo, double hi, const char* what, const char* source) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // The whole text must be a number: "abc" leaves end at the start and "0.5x" leaves it at the
    // x, so both fail. The range test is written as a negated "inside" test so that "nan", which
    // strtod accepts, is rejected too; comparing it with "v < lo || v > hi" would let it through.
    if (end == text || *end != '\0' || !(v >= lo && v <= hi)) {
        eng::Log::error("services: {} from {} must be a number from {} to {}; using {}", what, source, lo, hi, target);
        return;
    }
    target = v;
}

void readFile(ServiceSettings& s, const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is normal and stays silent. The error_code overload keeps a file system error
    // from throwing.
    if (!std::filesystem::exists(file, ec)) return;
    std::string text, error;
    // The size limit is 1 MiB, so a wrong or runaway file is not taken for settings.
    if (!eng::readWholeFile(file, 1 << 20, text, error)) {
        eng::Log::error("services: cannot read {}: {}; using defaults", file.string(), error);
        return;
    }
    auto parsed = eng::parseJson(text);
    if (!parsed.ok || !parsed.value.is_object()) {
        eng::Log::error("services: {} is not a JSON object ({}); using defaults", file.string(),
                        parsed.ok ? "wrong type" : parsed.error);
        return;
    }
    const eng::Json& j = parsed.value;
    const char* src = "services.json";
    // An absent key is skipped silently, while a present one of the wrong type or form is logged.
    // Either way the target keeps its value and the next key is still read.
    auto text_of = [&](const char* key, std::string& target, bool (*valid)(std::string_view), const char* what) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) {
            eng::Log::error("services: {} in {} must be a text; using the default", key, src);
            return;
        }
        takeId(target, j[key].get<std::string>(), valid, what, src);
    };
    text_of("analytics_app_id", s.analyticsAppId, &ServiceSettings::isAnalyticsAppId, "analytics app id");
    text_of("ad_app_key", s.adAppKey, &ServiceSettings::isAdAppKey, "ad app key");
    text_of("channel_id", s.channelId, &ServiceSettings::isChannelId, "channel id");
    text_of("promo_host", s.promoHost, &ServiceSettings::isPromoHost, "promotion host");
    text_of("store_page_url", s.storePageUrl, &ServiceSettings::isStorePageUrl, "store page address");
    if (j.contains("house_ads")) {
        const eng::Json& h = j["house_ads"];
        if (!h.is_object()) {
            eng::Log::error("services: house_ads in {} must be an object", src);
            // This leaves the whole function, which costs nothing else only because house_ads is
            // handled last. Read any new top-level key above this block.
            return;
        }
        // The credits per offer and the reward's name and amount have no key here and keep their
        // struct defaults.
        HouseAdSettings& a = s.houseAds;
        if (h.contains("fill_rate")) takeNumber(a.fillRate, h["fill_rate"], 0.0, 1.0, "house_ads.fill_rate", src);
        if (h.contains("load_latency")) takeNumber(a.loadLatency, h["load_latency"], 0.0, 600.0, "house_ads.load_latency", src);
        if (h.contains("video_seconds")) takeNumber(a.videoSeconds, h["video_seconds"], 0.0, 600.0, "house_ads.video_seconds", src);
        // Unlike the other times, this one cannot be zero, so there is a pause between reloads
        // when nothing fills.
        if (h.contains("no_fill_retry")) takeNumber(a.noFillRetrySeconds, h["no_fill_retry"], 0.1, 3600.0, "house_ads.no_fill_retry", src);
        if (h.contains("interstitial_interval"))
            takeNumber(a.interstitialInterval, h["interstitial_interval"], 0.0, 86400.0, "house_ads.interstitial_interval", src);
        if (h.contains("first_interstitial_after"))
            takeNumber(a.firstInterstitialAfter, h["first_interstitial_after"], 0.0, 86400.0, "house_ads.first_interstitial_after",
                       src);
        if (h.contains("offerwall")) {
            if (h["offerwall"].is_boolean()) a.offerwall = h["offerwall"].get<bool>();
            else eng::Log::error("services: house_ads.offerwall in {} must be true or false", src);
        }
        if (h.contains("seed")) {
            // Negative and fractional seeds fail this test, since the generator state is an
            // unsigned 64-bit value.
            if (h["seed"].is_number_unsigned()) a.seed = h["seed"].get<uint64_t>();
            else eng::Log::error("services: house_ads.seed in {} must be a whole number", src);
        }
    }
}

} // namespace

bool ServiceSettings::isAnalyticsAppId(std::string_view s) {
    return allOf(s, 32, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

bool ServiceSettings::isAdAppKey(std::string_view s) {
    return allOf(s, 8, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool ServiceSettings::isChannelId(std::string_view s) {
    // A host name: dot-separated labels of letters, digits and hyphens.
    if (s.empty() || s.size() > 253 || s.front() == '.' || s.back() == '.') return false;
    // Counts the characters of the current label. Starting prev as a dot treats the beginning of
    // the text like the beginning of any label.
    size_t label = 0;
    char prev = '.';
    for (char c : s) {
        if (c == '.') {
            // A dot closes a label, which must not be empty or end in a hyphen: "a..b" and "a-.b"
            // both fail here.
            if (label == 0 || prev == '-') return false;
            label = 0;
        } else {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            // The increment comes last in the chain, so it runs once for each accepted character
            // and the 64th one in a label is refused.
            if (!ok || (label == 0 && c == '-') || ++label > 63) return false;
        }
        prev = c;
    }
    // The last label has no dot after it, so its trailing hyphen is checked here. A single label
    // such as "localhost" passes.
    return prev != '-';
}

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    // Only s is lowered, so the prefix must be given in lower case. The cast to unsigned char
    // below is needed because tolower is undefined for negative values.
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

std::string_view withoutScheme(std::string_view s, std::string& scheme) {
    for (const char* p : {"http://", "https://"}) {
        if (startsWithNoCase(s, p)) {
            scheme = std::string_view(p).substr(0, std::string_view(p).size() - 3);
            return s.substr(std::string_view(p).size());
        }
    }
    scheme = "https";
    return s;
}

} // namespace

bool ServiceSettings::isPromoHost(std::string_view s) {
    std::string scheme;
    std::string_view rest = withoutScheme(s, scheme);
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);  // "http://host/" is the same origin
    std::string_view host = rest, port;
    if (!rest.empty() && rest.front() == '[') {
        // IPv6 literal: "[hex:...]" with an optional port after it.
        size_t close = rest.find(']');
        // At least two characters are needed between the brackets, so "[::]" is the shortest
        // literal accepted. This is a check of the characters, not a full parse of the address.
        if (close == std::string_view::npos || close < 3) return false;
        for (char c : rest.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        host = {};
        std::string_view after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
            if (port.empty()) return false;
        }
    } else {
        // Searching from the right means an IPv6 address without brackets fails: "::1" splits into
        // the host ":" and the port "1", and ":" is no host name.
        size_t colon = rest.rfind(':');
        if (colon != std::string_view::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
            if (port.empty()) return false;
        }
        // This also refuses paths, user names and an empty host, because '/', '@' and empty labels
        // are not allowed in a host name.
        if (!isChannelId(host)) return false;
    }
    if (!port.empty()) {
        // Five digits at most keep the sum below 100000, so it cannot overflow before the range
        // test. "70000" is refused there.
        if (port.size() > 5) return false;
        int value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
    }
    return true;
}

bool ServiceSettings::isStorePageUrl(std::string_view s) { return eng::isOpenableUrl(s); }

std::string ServiceSettings::promoOrigin() const {
    if (promoHost.empty()) return {};
    std::string scheme;
    std::string_view rest = withoutScheme(promoHost, scheme);
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    return scheme + "://" + std::string(rest);
}

std::string ServiceSettings::Masked(std::string_view secret) {
    // Printable head only, so a value full of control characters cannot forge log lines.
    std::string head;
    // The head is shown only for values longer than six characters, since three characters would
    // give away too much of a short one: "abcdefgh" becomes "abc***(8 chars)" and "abcdef" becomes
    // "***(6 chars)".
    for (size_t i = 0; i < secret.size() && i < 3 && secret.size() > 6; ++i)
        head += (secret[i] >= 0x20 && secret[i] < 0x7f) ? secret[i] : '?';
    return head + "***(" + std::to_string(secret.size()) + " chars)";
}

ServiceSettings ServiceSettings::load(const std::filesystem::path& file) {
    ServiceSettings s;
    // The file must come before the environment, because the later assignment wins.
    readFile(s, file);
    if (const char* v = env("SYLVARK_ANALYTICS_APP_ID"))
        takeId(s.analyticsAppId, v, &isAnalyticsAppId, "analytics app id", "SYLVARK_ANALYTICS_APP_ID");
    if (const char* v = env("SYLVARK_AD_APP_KEY")) takeId(s.adAppKey, v, &isAdAppKey, "ad app key", "SYLVARK_AD_APP_KEY");
    if (const char* v = env("SYLVARK_CHANNEL_ID")) takeId(s.channelId, v, &isChannelId, "channel id", "SYLVARK_CHANNEL_ID");
    if (const char* v = env("SYLVARK_HOUSE_ADS_FILL_RATE"))
        takeNumberText(s.houseAds.fillRate, v, 0.0, 1.0, "house ads fill rate", "SYLVARK_HOUSE_ADS_FILL_RATE");
    if (const char* v = env("SYLVARK_HOUSE_ADS_LATENCY"))
        takeNumberText(s.houseAds.loadLatency, v, 0.0, 600.0, "house ads latency", "SYLVARK_HOUSE_ADS_LATENCY");
    if (const char* v = env("SYLVARK_HOUSE_ADS_VIDEO_SECONDS"))
        takeNumberText(s.houseAds.videoSeconds, v, 0.0, 600.0, "house ads video length", "SYLVARK_HOUSE_ADS_VIDEO_SECONDS");
    if (const char* v = env("SYLVARK_PROMO_HOST")) takeId(s.promoHost, v, &isPromoHost, "promotion host", "SYLVARK_PROMO_HOST");
    if (const char* v = env("SYLVARK_STORE_PAGE_URL"))
        takeId(s.storePageUrl, v, &isStorePageUrl, "store page address", "SYLVARK_STORE_PAGE_URL");
    eng::Log::info("services: promotion server {}, store page {}", s.promoHost.empty() ? "not set" : s.promoOrigin(),
                   s.storePageUrl.empty() ? "not set" : "set");
    eng::Log::info("services: analytics app id {}, ad app key {}, channel {}", Masked(s.analyticsAppId),
                   Masked(s.adAppKey), Masked(s.channelId));
    return s;
}

const ServiceSettings& ServiceSettings::current() {
    // Calling setCurrent before the first use skips the file and the environment entirely.
    if (!g_current) g_current = load(eng::Paths::dataDir() / "services.json");
    return *g_current;
}

// The values are stored as given, without the checks that load applies. References from current()
// see the new values after this call, but resetCurrent ends their life.
void ServiceSettings::setCurrent(const ServiceSettings& s) { g_current = s; }
void ServiceSettings::resetCurrent() { g_current.reset(); }
