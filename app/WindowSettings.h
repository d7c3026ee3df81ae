#pragma once
// Full screen and the window's size, kept per user in the store under their own keys and
// restored on the next launch. The command line (--window, --fullscreen) wins over them.
#include "app/Options.h"

namespace eng {
class Window;
}

namespace app {

inline constexpr const char* kWindowWidthKey = "Window_Width";
inline constexpr const char* kWindowHeightKey = "Window_Height";
inline constexpr const char* kFullscreenKey = "Window_Fullscreen";

struct WindowSettings {
    int width = 1280, height = 720;
    bool fullscreen = false;
};

// What the window opens with: the command line's choice where given, else the saved one (a
// saved size out of 64..16384 is ignored), else the defaults.
WindowSettings windowSettings(const Options& options);
// Remembers the window as it is now (its size out of full screen).
void saveWindowSettings(const eng::Window& window);

} // namespace app
