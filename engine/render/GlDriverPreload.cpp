#include "engine/render/GlDriverPreload.h"

#include "engine/core/Worker.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

namespace eng {

namespace {

// Where Mesa keeps its DRI drivers: `chosen` (LIBGL_DRIVERS_PATH's first folder) when the
// player set one, else beside Mesa's GLX library.
std::string driverDir(const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    std::string dir;
    if (void* vendor = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
        link_map* map = nullptr;
        if (dlinfo(vendor, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
            dir = (std::filesystem::path(map->l_name).parent_path() / "dri").string();
        dlclose(vendor);
    }
    return dir;
}

// The libraries a GLX context loads, in its order and with its flags, so that its own loads
// find them bound: the dispatcher SDL opens, Mesa's vendor library behind it, and Mesa's DRI
// driver. Every Mesa driver name is one file (hard links): the software one stands for all.
// Kept loaded, as the context keeps them. One that is missing is left to the context to report.
void loadDriver(const std::string& chosenDir) {
    dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    const std::string dir = driverDir(chosenDir);
    if (dir.empty()) return;
    const std::string driver = dir + "/swrast_dri.so";
    std::error_code ec;
    if (std::filesystem::exists(driver, ec)) dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

struct Preload {
    std::once_flag started;
    Worker loading;
};
Preload& preload() {
    static Preload p;
    return p;
}

} // namespace

void GlDriverPreload::startInBackground() {
    Preload& p = preload();
    std::call_once(p.started, [&p] {
        // The environment is read here: the helper must not race a setenv on this thread.
        // No display: the game runs headless and makes no context.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
        std::string chosen;
        if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH")) {
            chosen = paths;
            chosen = chosen.substr(0, chosen.find(':'));
        }
        p.loading = Worker([chosen] { loadDriver(chosen); });
    });
}

} // namespace eng
