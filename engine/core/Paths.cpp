#include "engine/core/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace eng::Paths {
namespace {
std::optional<std::filesystem::path> g_data;
std::optional<std::filesystem::path> g_content;

// The content sits at share/sylvark beside the executable's bin/ folder, whether installed under
// a prefix or in a build tree (which mirrors that layout), so no build path is compiled in.
std::filesystem::path contentBesideExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::filesystem::current_path(ec) / SYLVARK_CONTENT_SUBDIR;
    std::filesystem::path first = exe.parent_path().parent_path() / SYLVARK_CONTENT_SUBDIR;
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        auto candidate = dir / SYLVARK_CONTENT_SUBDIR;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
        if (dir == dir.root_path()) break;
    }
    return first;  // not there: the loaders' errors name the place it should be
}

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
    static const std::filesystem::path beside = contentBesideExecutable();
    return beside;
}
void setContentDir(const std::filesystem::path& dir) { g_content = dir; }

void clearOverrides() {
    g_data.reset();
    g_content.reset();
}

} // namespace eng::Paths
