// Full screen on a display without a window manager (xvfb-run gives exactly that): the drawing
// size must stay equal to the window's real size, as the X server sees it, going in and out.
#include "engine/render/Window.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool, Status) clash with GoogleTest's names: include it after.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct Size {
    int w = 0, h = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.w << "x" << s.h; }

// The window's size on the X server, after it has handled every request.
Size realSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XSync(info.info.x11.display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return {};
    return {attributes.width, attributes.height};
}

// A few frames of events and swaps, as the game loop runs them.
void frames(eng::Window& window, int n = 10) {
    for (int i = 0; i < n; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) window.handleEvent(e);
        window.swap();
        SDL_Delay(10);
    }
}

TEST(WindowFullscreen, DrawingSizeFollowsTheRealWindowWithoutAWindowManager) {
    std::string reason;
    auto window = eng::Window::open("fullscreen", 1280, 720, &reason);
    ASSERT_TRUE(window) << reason;
    frames(*window);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window->sdlWindow()), &display), 0);
    ASSERT_NE(display.w, 1280) << "the display must be larger than the window for this test";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->toggleFullscreen();
        frames(*window);
        EXPECT_TRUE(window->fullscreen());
        EXPECT_EQ(realSize(window->sdlWindow()), (Size{display.w, display.h}));
        EXPECT_EQ((Size{window->width(), window->height()}), realSize(window->sdlWindow()));

        window->toggleFullscreen();
        frames(*window);
        EXPECT_FALSE(window->fullscreen());
        EXPECT_EQ(realSize(window->sdlWindow()), (Size{1280, 720})) << "back to the window it was";
        EXPECT_EQ((Size{window->width(), window->height()}), (Size{1280, 720}));
    }
}

// The launcher's StartupWMClass line, as the package installs it.
std::string startupWmClass() {
    std::ifstream in(SYLVARK_DESKTOP_FILE);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("StartupWMClass=", 0) == 0) return line.substr(15);
    return "";
}

// The window's class and the size of the largest icon it carries, as the X server holds them.
TEST(WindowIdentity, ClassMatchesTheLauncherAndTheIconIsSet) {
    const std::string wmClass = startupWmClass();
    ASSERT_FALSE(wmClass.empty()) << "the launcher names the window class";
    eng::Window::setWindowClass(wmClass);
    std::string reason;
    auto window = eng::Window::open("identity", 640, 360, &reason);
    ASSERT_TRUE(window) << reason;
    std::vector<std::uint8_t> icon(32 * 32 * 4, 200);
    window->setIcon(icon, 32);
    frames(*window, 3);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window->sdlWindow(), &info) && info.subsystem == SDL_SYSWM_X11);
    Display* d = info.info.x11.display;
    XSync(d, False);
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(d, info.info.x11.window, &hint), 0);
    EXPECT_EQ(std::string(hint.res_class ? hint.res_class : ""), wmClass);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom netIcon = XInternAtom(d, "_NET_WM_ICON", False);
    ASSERT_EQ(XGetWindowProperty(d, info.info.x11.window, netIcon, 0, 2, False, XA_CARDINAL, &type, &format, &count,
                                 &after, &data),
              Success);
    ASSERT_EQ(count, 2u) << "the window carries an icon";
    const auto* wh = reinterpret_cast<const unsigned long*>(data);
    EXPECT_EQ(wh[0], 32u);
    EXPECT_EQ(wh[1], 32u);
    XFree(data);
}

} // namespace
