#pragma once
// OpenGL on the desktop: a 3.3 core context, its functions loaded by libepoxy.
#include <SDL2/SDL_video.h>
#include <epoxy/gl.h>

namespace eng::gl {

inline constexpr const char* kContextName = "an OpenGL 3.3 core context";
// The first lines of every shader.
inline constexpr const char* kShaderHeader = "#version 330 core\n";

inline void requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

// A driver may hand out an older context than asked for.
inline bool contextUsable() { return epoxy_gl_version() >= 33; }

} // namespace eng::gl
