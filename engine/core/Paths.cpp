#include "engine/core/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace eng::Paths {
namespace {
std::optional<std::filesystem::path> g_data;
std::optional<std::filesystem::path> g_content;

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "sylvark";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/sylvark";
    return std::filesystem::current_path() / "sylvark-data";
}
} // namespace

std::filesystem::path dataDir() { return g_data ? *g_data : defaultDataDir(); }
void setDataDir(const std::filesystem::path& dir) { g_data = dir; }

bool ensureDataDir(std::string* reason) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir(), ec);
    if (!ec) return true;
    if (reason) *reason = ec.message();
    else Log::error("data directory {} cannot be created: {}", dataDir().string(), ec.message());
    return false;
}

std::filesystem::path contentDir() {
    if (g_content) return *g_content;
    if (const char* env = std::getenv("SYLVARK_CONTENT"); env && *env) return env;
    return SYLVARK_DEFAULT_CONTENT_DIR;
}
void setContentDir(const std::filesystem::path& dir) { g_content = dir; }

} // namespace eng::Paths
