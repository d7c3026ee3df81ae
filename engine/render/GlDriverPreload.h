#pragma once
// The OpenGL driver's libraries, loaded on a helper thread while the window's display starts.
// Mapping and relocating the driver (Mesa's brings LLVM along) is most of the cost of a first
// GL context; loaded beforehand, the context's own load of the same files finds them in place.
// Loading is all this does: the context still picks and starts the driver, on its own thread.
// Nothing to do in the browser.
namespace eng {

class GlDriverPreload {
public:
    // Starts the loading, once. The dynamic loader runs one load at a time, so whoever loads a
    // library meanwhile waits for this one: start it once the caller's own loads are done.
    // Nobody joins it: the context's load waits for it through that same lock.
    static void startInBackground();
};

} // namespace eng
