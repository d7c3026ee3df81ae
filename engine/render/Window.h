#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (libepoxy). When no display can be
// opened, `open` returns null with a one-line reason and the game runs headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace eng {

class Window {
public:
    // Null when there is no display or no OpenGL 3.3; `reason` (if given) says why.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string* reason = nullptr);
    // The window class docks and launchers match the window with (the launcher's
    // StartupWMClass, Wayland's app id); set before `open`. SDL_VIDEO_X11_WMCLASS still wins.
    static void setWindowClass(const std::string& windowClass);
    // RGBA pixels, rows top to bottom, size x size.
    void setIcon(const std::vector<std::uint8_t>& rgba, int size);
    // Size of the window when not full screen, in window units.
    void windowedSize(int& w, int& h) const;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels, re-read from the window every frame.
    int width() const { return width_; }
    int height() const { return height_; }
    void swap();
    // Full screen is a borderless window over the whole display it is on. SDL's own desktop
    // full screen relies on a window manager: without one SDL reports the display's size while
    // the window keeps its old one, and the game would draw at a size the window does not have.
    void toggleFullscreen();
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void setVsync(bool on);

    // Resizes, F11 (full screen) and close requests; give it every raw platform event.
    void handleEvent(const SDL_Event& e);
    bool closeRequested() const { return closeRequested_; }

    // Registers handleEvent with the input system's raw event stream (once).
    void connectInput();

    SDL_Window* sdlWindow() const { return window_; }
    const std::string& glRenderer() const { return glRenderer_; }

private:
    Window() = default;
    void refreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool fullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // restored on leaving full screen
    bool closeRequested_ = false;
    int listenerId_ = 0;
    std::string glRenderer_;
};

} // namespace eng
