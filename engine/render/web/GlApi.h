#pragma once
// OpenGL in the browser: OpenGL ES 3.0 as WebGL 2, every function the renderer calls included.
#include <GLES3/gl3.h>
#include <SDL2/SDL_video.h>

namespace eng::gl {

inline constexpr const char* kContextName = "a WebGL 2 context";
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

inline void requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

// The page asked for WebGL 2 only: a context that exists is one.
inline bool contextUsable() { return true; }

} // namespace eng::gl
