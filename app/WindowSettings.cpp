/*
 * Chooses the window's opening size and mode from the command line and the store, and writes them
 * back when the window loses focus or the run ends. Saving only sets the keys; the caller commits
 * them.
 */
#include "app/WindowSettings.h"

#include "engine/prefs/Prefs.h"
#include "engine/render/Window.h"

namespace app {

namespace {
bool validSide(int v) { return v >= 64 && v <= 16384; }
} // namespace

WindowSettings windowSettings(const Options& o) {
    const auto& prefs = eng::Prefs::instance();
    WindowSettings s;
    s.width = o.windowWidth;
    s.height = o.windowHeight;
    if (!o.windowGiven) {
        const int w = prefs.getInt(kWindowWidthKey, 0), h = prefs.getInt(kWindowHeightKey, 0);
        // A missing key reads as 0 and fails the check, so one bad side drops the whole saved
        // size.
        if (validSide(w) && validSide(h)) {
            s.width = w;
            s.height = h;
        }
    }
    // --window also sets aside the saved full screen.
    s.fullscreen = o.fullscreen || (!o.windowGiven && prefs.getInt(kFullscreenKey, 0) == 1);
    return s;
}

void saveWindowSettings(const eng::Window& window) {
    auto& prefs = eng::Prefs::instance();
    int w = 0, h = 0;
    window.windowedSize(w, h);
    if (validSide(w) && validSide(h)) {
        prefs.setInt(kWindowWidthKey, w);
        prefs.setInt(kWindowHeightKey, h);
    }
    prefs.setInt(kFullscreenKey, window.fullscreen() ? 1 : 0);
}

} // namespace app
