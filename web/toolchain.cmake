# The browser build: Debian's Emscripten, with the libraries scripts/web/deps.sh built from
# Debian's source packages (its prefix in SYLVARK_WEB_DEPS, from the cache or the environment).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT SYLVARK_WEB_DEPS)
  set(SYLVARK_WEB_DEPS "$ENV{SYLVARK_WEB_DEPS}" CACHE PATH "Prefix of the web build's libraries (scripts/web/deps.sh)")
endif()
if(NOT EXISTS "${SYLVARK_WEB_DEPS}/.complete")
  message(FATAL_ERROR "SYLVARK_WEB_DEPS must name a prefix built by scripts/web/deps.sh (use scripts/web.sh)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${SYLVARK_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${SYLVARK_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/web/node.sh" CACHE FILEPATH "" FORCE)

# Header-only libraries from the machine's Debian packages, seen through the prefix.
foreach(pkg spdlog nlohmann_json CLI11 pugixml)
  set(${pkg}_DIR "${CMAKE_CURRENT_LIST_DIR}/cmake" CACHE PATH "" FORCE)
endforeach()

# C++ exceptions on (the game catches them); a return of a coroutine handle from
# await_suspend needs tail calls; the shims cover what libc++ 13 lacks of C++20.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
# EM_ASM blocks name their arguments $0, $1...
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -mtail-call -isystem ${CMAKE_CURRENT_LIST_DIR}/include -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension")
# Recast/Detour are linked by name, as on the desktop.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -mtail-call -L${SYLVARK_WEB_DEPS}/lib")
