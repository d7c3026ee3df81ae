/*
 * Answers GET requests from two folders under one root, and sets the server's limits and
 * cross-origin headers. A request's name passes a character check first, then servedFile resolves
 * the path and confirms it lies in its folder, and sendFile streams it. A failure at any of these
 * steps gives the same 404, so the client cannot tell a refused name from a missing file. The
 * handlers keep their own copies of the folders and origins, since they run long after the set-up
 * calls return.
 */
#include "tools/promo-server/PromoServer.h"

#include "tools/promo-server/BoundedQueue.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>

namespace promo {
namespace {

// Goes into route patterns that httplib reads as regular expressions, so a special character added
// here needs escaping.
constexpr const char* kBase = "/googleAd/IronGame/";
constexpr size_t kChunkBytes = 64 * 1024;

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

namespace fs = std::filesystem;

// FILE when it is a regular file whose real place (symlinks followed) is inside FOLDER.
std::optional<fs::path> servedFile(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    // A missing file already fails in canonical, which needs the path to exist.
    if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
    const fs::path base = fs::canonical(folder, ec);
    if (ec) return std::nullopt;
    // Compares whole path components, not characters: with base /srv/gifs, the file
    // /srv/gifs2/a.gif stops at gifs against gifs2 and is refused, though its text begins with the
    // base. Reaching the end of base means that every folder in it matched.
    auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (b != base.end()) return std::nullopt;
    return real;
}

// Streams FILE in chunks: a download costs one chunk of memory, whatever the file's size.
bool sendFile(const fs::path& file, const char* type, httplib::Response& res) {
    // Shared because httplib keeps the provider in a std::function, which must be copyable, and a
    // stream is not. The file closes when the last copy of the provider goes.
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (!*in || ec) return false;
    res.set_content_provider(static_cast<size_t>(size), type,
                             [in](size_t offset, size_t length, httplib::DataSink& sink) {
                                 char buf[kChunkBytes];
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 // httplib calls again with a new offset until the full size is
                                 // sent: a 150000-byte file goes out as 65536, 65536 and 18928
                                 // bytes. The buffer is on the worker's stack, so a larger chunk
                                 // costs stack.
                                 in->read(buf, static_cast<std::streamsize>(std::min(length, sizeof buf)));
                                 const std::streamsize got = in->gcount();
                                 // If the file shrank after its size was taken, a read yields
                                 // nothing and false ends the download.
                                 return got > 0 && sink.write(buf, static_cast<size_t>(got));
                             });
    return true;
}

void notFound(httplib::Response& res) {
    res.status = 404;
    res.set_content("not found\n", "text/plain");
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    // Only s is lowered, so the suffix must be given in lower case.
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

void applyLimits(httplib::Server& server) {
    // Only GETs are served: a request body is never needed, so any but a tiny one is refused
    // before it is read.
    server.set_payload_max_length(kMaxRequestBody);
    // A client must keep its request coming: one that sends nothing for a second is dropped,
    // so slow clients cannot hold the workers that normal requests need.
    server.set_read_timeout(kReadTimeoutSeconds, 0);
    server.set_write_timeout(kWriteTimeoutSeconds, 0);
    server.set_keep_alive_max_count(kKeepAliveRequests);
    // httplib owns and deletes the queue. With 64 workers and 64 places, the 129th simultaneous
    // connection makes the accept loop wait.
    server.new_task_queue = [] { return new BoundedQueue(kWorkers, kQueuedConnections); };
}

bool isOrigin(std::string_view origin) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"})
        if (origin.starts_with(scheme)) rest = origin.substr(scheme.size());
    // Also refuses a missing scheme, which leaves rest empty. A path fails below, as a slash is
    // not in the allowed set.
    if (rest.empty() || rest.size() > 255) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == ':' || c == '[' ||
               c == ']';
    });
}

void allowOrigins(httplib::Server& server, std::vector<std::string> origins) {
    server.set_post_routing_handler([origins = std::move(origins)](const httplib::Request& req, httplib::Response& res) {
        // Caches must keep one answer per origin.
        res.set_header("Vary", "Origin");
        const std::string origin = req.get_header_value("Origin");
        if (std::find(origins.begin(), origins.end(), origin) != origins.end())
            res.set_header("Access-Control-Allow-Origin", origin);
    });
}

void addRoutes(httplib::Server& server, const std::filesystem::path& root) {
    const std::filesystem::path records = root / "records";
    const std::filesystem::path gifs = root / "gifs";

    // Registered first: the animation route below would match this path too.
    server.Get(std::string(kBase) + R"(IronGame\.php)", [records](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.has_param("gamename") ? req.get_param_value("gamename") : std::string();
        // An absent gamename arrives here as an empty string and is refused too. Names cannot hold
        // a dot, so tovi can only lead to tovi.json.
        if (!isPlainName(name)) return notFound(res);
        auto file = servedFile(records, records / (name + ".json"));
        if (!file || !sendFile(*file, "application/json", res)) return notFound(res);
        res.set_header("Cache-Control", "no-cache");
    });

    server.Get(std::string(kBase) + R"(([^/]+))", [gifs](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        if (!isPlainFileName(name)) return notFound(res);
        auto file = servedFile(gifs, gifs / name);
        if (!file || !sendFile(*file, endsWithNoCase(name, ".gif") ? "image/gif" : "application/octet-stream", res))
            return notFound(res);
    });
}

} // namespace promo
