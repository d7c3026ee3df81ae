#pragma once
// The promotion server's routes: the game-info record and the promotion animations, read from
// a root folder laid out as records/NAME.json and gifs/FILE.
#include <httplib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace promo {

// A game name the record route accepts: [A-Za-z0-9_-]+, at most 64 characters.
bool isPlainName(std::string_view name);
// A file name the animation route accepts: no folders, no leading dot, no "..".
bool isPlainFileName(std::string_view name);

// Limits that keep the server answering while clients misbehave.
inline constexpr size_t kMaxRequestBody = 1024;    // bytes; the routes are GETs
inline constexpr time_t kReadTimeoutSeconds = 1;   // longest silence while a request comes in
inline constexpr time_t kWriteTimeoutSeconds = 10; // longest stall of a download
inline constexpr size_t kKeepAliveRequests = 20;   // requests on one connection
inline constexpr size_t kWorkers = 64;             // connections served at once
inline constexpr size_t kQueuedConnections = 64;   // accepted and waiting; more wait in the backlog

void applyLimits(httplib::Server& server);

// An origin as a browser sends it: http:// or https://, a host, an optional port, no path.
bool isOrigin(std::string_view origin);
// Pages from these origins (a game page on another host) may read the answers: each answer
// names the page's origin back when it is one of them, and no other. Credentials are never
// allowed: the promotion is public, and no cookie of the page's user should reach it.
void allowOrigins(httplib::Server& server, std::vector<std::string> origins);
// Files are served only when they are regular files inside their folder once symlinks are
// followed; they are streamed, never read whole.
void addRoutes(httplib::Server& server, const std::filesystem::path& root);

} // namespace promo
