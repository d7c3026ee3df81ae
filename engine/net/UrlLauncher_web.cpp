#include "engine/net/UrlLauncher.h"

#include "engine/net/OpenUrl.h"

#include <emscripten/emscripten.h>

namespace eng {

// A new tab of the page's own browser, with no way back to the game's page.
bool launchUrl(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
}

// A tab is no process of ours to reap.
void reapUrlOpeners() {}
std::size_t runningUrlOpeners() { return 0; }

} // namespace eng
