/*
 * Serves two GET routes under one prefix: a JSON record picked by a query parameter, and a file
 * named by the last path segment. Both handlers check the name, read the whole file into memory
 * and answer 404 if either step fails. Each handler holds its own copy of its folder path, so the
 * root argument need not outlive addRoutes. Files are read anew on each request, so edits on disk
 * show up without a restart.
 */
#include "tools/promo-server/PromoServer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace promo {
namespace {

constexpr const char* kBase = "/googleAd/IronGame/";

bool isNameChar(char c) {
    // The cast matters: isalnum is undefined for the negative values a plain char can hold.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

std::optional<std::string> readRegularFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file gives an empty string, not nullopt, so it is served as an empty body.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

void notFound(httplib::Response& res) {
    res.status = 404;
    res.set_content("not found\n", "text/plain");
}

// Only s is lowered, so suffix must be given in lower case: "A.GIF" matches ".gif", but nothing
// matches ".GIF".
bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

bool isPlainName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), isNameChar);
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return isNameChar(c) || c == '.'; });
}

void addRoutes(httplib::Server& server, const std::filesystem::path& root) {
    const std::filesystem::path records = root / "records";
    const std::filesystem::path gifs = root / "gifs";

    // Registered first: the animation route below would match this path too.
    server.Get(std::string(kBase) + R"(IronGame\.php)", [records](const httplib::Request& req, httplib::Response& res) {
        // A missing parameter becomes the empty string, which isPlainName rejects, so it ends in
        // the same 404.
        const std::string name = req.has_param("gamename") ? req.get_param_value("gamename") : std::string();
        if (!isPlainName(name)) return notFound(res);
        auto body = readRegularFile(records / (name + ".json"));
        if (!body) return notFound(res);
        res.set_header("Cache-Control", "no-cache");
        res.set_content(std::move(*body), "application/json");
    });

    server.Get(std::string(kBase) + R"(([^/]+))", [gifs](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (!isPlainFileName(name)) return notFound(res);
        auto body = readRegularFile(gifs / name);
        if (!body) return notFound(res);
        res.set_content(std::move(*body), endsWithNoCase(name, ".gif") ? "image/gif" : "application/octet-stream");
    });
}

} // namespace promo
