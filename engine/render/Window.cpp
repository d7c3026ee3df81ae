/*
 * Opens the SDL window with its GL context, tracks its drawable size and switches it in and out of
 * full screen. open() either returns a complete window or undoes its steps and gives a reason.
 * Resizes reach refreshSize() through events, mode changes and each swap, and it passes new sizes
 * on to Input. connectInput() subscribes the window to raw events, which also drive F11 and the
 * close flag.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/GlDriverPreload.h"

#include "GlApi.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace eng {

// The final 0 keeps a value already in the environment, for both variables. SDL reads them as
// video starts, so a later call has no effect on a running display.
void Window::setWindowClass(const std::string& windowClass) {
    setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
}

void Window::setIcon(const std::vector<std::uint8_t>& rgba, int size) {
    // Four bytes per pixel: a 64 x 64 icon needs at least 16384 bytes. A longer buffer is accepted
    // and its tail ignored.
    if (!window_ || size <= 0 || rgba.size() < static_cast<size_t>(size) * static_cast<size_t>(size) * 4) return;
    // The surface borrows the caller's pixels instead of copying them, with rows size * 4 bytes
    // apart. SDL takes its own copy when the icon is set, so the surface can be freed straight
    // after.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size, size, 32, size * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::warn("window icon: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

// In full screen the live size is the display's, so the size saved on entry is reported. With no
// window, w and h stay as the caller left them.
void Window::windowedSize(int& w, int& h) const {
    if (fullscreen_) {
        w = windowedW_;
        h = windowedH_;
    } else if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
    }
}

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string* reason) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (reason) *reason = why;
        Log::warn("no window: {}", why);
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // SDL loads its own libraries (D-Bus) as its first subsystem starts. Then the driver's
        // libraries load on a helper while the display starts (its connection, its input
        // method), which takes no library; the context waits for them.
        const bool events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        GlDriverPreload::startInBackground();
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // Copied before the quit below, since later SDL calls may replace the error text.
        const std::string error = started ? "" : SDL_GetError();
        if (events) SDL_QuitSubSystem(SDL_INIT_EVENTS);  // the video holds them as long as it runs
        if (!started) return fail("cannot start video: " + error);
    }
    // Without a display SDL may fall back to drawing off screen; that is a headless run unless
    // someone asked for it by name (SDL_VIDEODRIVER=offscreen: screenshots without a display).
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string driverName = driver ? driver : "";
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if ((driverName == "offscreen" || driverName == "dummy") && !(wanted && driverName == wanted)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display available (only the " + driverName + " video driver)");
    }
    // The GL attributes must be set before SDL_CreateWindow, because SDL chooses the window's
    // pixel format from them.
    gl::requestContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                                  std::max(1, height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!w->window_) {
        std::string why = std::string("cannot create window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        std::string why = std::string("cannot create ") + gl::kContextName + ": " + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        // w is destroyed on return; with window_ null its destructor neither destroys the window
        // again nor quits video a second time.
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    // Creating a context is not enough: on the desktop, version 3.2 is reported as 32 and turned
    // down here, 3.3 as 33 passes.
    if (!gl::contextUsable()) {
        std::string why = std::string(gl::kContextName) + " is not available";
        SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        w->context_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    if (const GLubyte* r = glGetString(GL_RENDERER)) w->glRenderer_ = reinterpret_cast<const char*>(r);
    w->setVsync(true);
    // width_ and height_ start at 0, so this first call sees a change and gives Input its initial
    // screen size.
    w->refreshSize();
    Log::info("window {}x{} ({}, {})", w->width_, w->height_, driverName, w->glRenderer_);
    return w;
}

// The listener goes first because it holds this pointer, then the context before the window it was
// made for.
Window::~Window() {
    if (listenerId_) Input::instance().removeRawEventListener(listenerId_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A minimised window keeps its last good size, so drawing code does not get a zero width or
// height. Input hears only of real changes.
void Window::refreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    Input::instance().setScreenSize(w, h);
}

void Window::swap() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // A resize the platform did not announce must not leave the drawing at a stale size.
    refreshSize();
}

void Window::setVsync(bool on) {
    if (!window_) return;
    // SDL returns non-zero when the interval is unsupported, which is what triggers the fallback
    // to 1.
    if (on) {
        // Adaptive first, plain vsync if the driver has no adaptive mode.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::toggleFullscreen() { setFullscreen(!fullscreen_); }

void Window::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (on) {
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(window_);
        // Leaves before anything is touched, so on failure the window and fullscreen_ still agree.
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
            Log::warn("full screen: the display's size is unknown: {}", SDL_GetError());
            return;
        }
        // Position and size must be saved before the window is altered; leaving full screen and
        // windowedSize() both depend on them.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowResizable(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowResizable(window_, SDL_TRUE);
    }
    fullscreen_ = on;
    // If the platform applies the new size later, the resize event or the next swap picks it up.
    refreshSize();
    Log::info("full screen {}: {}x{}", on ? "on" : "off", width_, height_);
}

void Window::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        // Events for another window of the same process are ignored.
        if (e.window.windowID != SDL_GetWindowID(window_)) break;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) refreshSize();
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        break;
    case SDL_KEYDOWN:
        // Holding the key sends repeats; without this test the mode would flip back and forth.
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) toggleFullscreen();
        break;
    case SDL_QUIT:
        // Only raises the flag; the window stays open until its owner acts on closeRequested() and
        // destroys it.
        closeRequested_ = true;
        break;
    default:
        break;
    }
}

void Window::connectInput() {
    // Id 0 means not connected, so a second call does not make each event arrive twice.
    if (listenerId_) return;
    listenerId_ = Input::instance().addRawEventListener([this](const SDL_Event& e) { handleEvent(e); });
}

} // namespace eng
