/*
 * Decides whether an address may be opened and passes it to the platform launcher, or to a
 * replacement opener if one is set. The check comes before either of them, so both receive only
 * addresses that passed. A refusal is logged with the text cut short and escaped.
 */
#include "engine/net/OpenUrl.h"

#include "engine/core/Log.h"
#include "engine/net/UrlLauncher.h"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

UrlOpener& testOpener() {
    static UrlOpener opener;
    return opener;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only s is folded, so prefix must be given in lower case. The cast matters because
        // tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// The refused text goes to the log with control characters made visible.
std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // One hex digit per half byte: a newline, 0x0a, becomes \x0a.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (s.size() > 200) out += "...";
    return out;
}

} // namespace

bool isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    if (url.size() > 8192) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Covers the space as well as control characters; bytes from 0x80 up pass.
        return c <= 0x20 || c == 0x7f;
    });
}

bool openUrl(const std::string& url) {
    reapUrlOpeners();
    if (!isOpenableUrl(url)) {
        Log::warn("refused to open \"{}\": only http and https addresses are opened", printable(url));
        return false;
    }
    if (testOpener()) return testOpener()(url);
    return launchUrl(url);
}

void setUrlOpenerForTest(UrlOpener opener) { testOpener() = std::move(opener); }

} // namespace eng
