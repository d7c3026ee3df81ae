#include "engine/core/FrameLoop.h"

#include <emscripten/emscripten.h>

namespace eng {
namespace {

FrameLoop& current() {
    static FrameLoop loop;
    return loop;
}
bool g_firstFrame = true;
bool g_hidden = false;

void oneFrame() {
    FrameLoop& loop = current();
    if (g_firstFrame) {
        g_firstFrame = false;
        // Unpaced frames follow one another through the event loop without waiting for the
        // display; the browser still gets its turn between them.
        if (loop.pacing == FramePacing::Unpaced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    }
    const bool more = loop.frame().has_value();
    // The page (and its tests) can tell how far the game is.
    EM_ASM({
        if (!Module.firstFrameAt) Module.firstFrameAt = performance.now();
        Module.frames = (Module.frames || 0) + 1;
    });
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = loop.finish();
    emscripten_force_exit(code);
}

} // namespace

// The page calls these (web/shell.js) from its visibilitychange and pagehide listeners: a
// hidden page gets no more frames, so the pause and the save must happen inside the event.
extern "C" EMSCRIPTEN_KEEPALIVE void sylvark_page_visible(int visible) {
    FrameLoop& loop = current();
    const bool hidden = visible == 0;
    if (hidden == g_hidden) return;
    g_hidden = hidden;
    // The paused main loop lets go of the runtime, and with nothing else holding it the
    // runtime would exit (its statics destroyed) under the hidden page: the page holds it
    // while it is hidden.
    if (hidden) {
        if (loop.pause) loop.pause(true);
        EM_ASM({ runtimeKeepalivePush(); });
        emscripten_pause_main_loop();
    } else {
        emscripten_resume_main_loop();
        EM_ASM({ runtimeKeepalivePop(); });
        if (loop.pause) loop.pause(false);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void sylvark_page_hide() {
    if (current().save) current().save();
}

int runFrameLoop(FrameLoop loop) {
    current() = std::move(loop);
    const int fps = current().pacing == FramePacing::RealTime ? 60 : 0;
    // Does not return: the stack of the caller, and what it holds, stays as it is for the
    // frames the browser calls from now on.
    emscripten_set_main_loop(&oneFrame, fps, 1);
    return 0;
}

} // namespace eng
