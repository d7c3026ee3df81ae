#!/usr/bin/env bash
# Builds the web build's C libraries with Emscripten from Debian's own source packages, once,
# into a cache folder keyed by what decides its contents: this script, the Emscripten version
# and the Debian release. Emscripten's ports would download from the internet; these come
# through apt, from a private apt state that leaves the system's sources alone.
#
#   scripts/web/deps.sh            prints the prefix (building it first when missing)
#   SYLVARK_WEB_DEPS_CACHE=DIR     where the cache lives (default ~/.cache/sylvark-web)
#   SYLVARK_WEB_JOBS=N             parallel jobs (default: up to 8)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${SYLVARK_WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
release="$(. /etc/os-release && echo "${VERSION_CODENAME}")"
key="${SYLVARK_WEB_DEPS_KEY:-$( { cat "$0"; emcc --version | head -1; echo "$release"; } | sha256sum | cut -c1-16)}"
cache="${SYLVARK_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sylvark-web}"
prefix="$cache/deps-$key"
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

log() { echo "web deps: $*" >&2; }
work="$cache/work-$key"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src" \
         "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/lib/cmake"

# Source packages, without touching /etc/apt.
stage() {  # stage NAME: false when NAME was built by an earlier, interrupted run
  [ -f "$prefix/.stages/$1" ] && return 1
  log "$1"
}
done_stage() { mkdir -p "$prefix/.stages" && touch "$prefix/.stages/$1"; }

if stage sources; then
echo "deb-src http://deb.debian.org/debian $release main" > "$work/apt/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt" -o APT::Sandbox::User=root -qq)
apt-get "${apt_opts[@]}" update >&2
packages=(libsdl2 freetype libsdl2-ttf libsdl2-mixer giflib bullet recastnavigation sqlite3 zlib pugixml libzip)
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only "${packages[@]}" >&2)
done_stage sources
fi
src() {  # unpacks source package $1 (with Debian's patches) and prints its folder
  local dsc; dsc="$(ls "$work/src/$1"_*.dsc | head -1)"
  local dir="$work/build/$1"
  if [ ! -d "$dir" ]; then
    mkdir -p "$work/build"
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null 2>&1
  fi
  echo "$dir"
}

cflags=(-O2)
cc_lib() {  # cc_lib NAME FLAGS... -- SOURCES...: compiles in parallel into lib/libNAME.a
  local name="$1"; shift
  local flags=(); while [ "$1" != "--" ]; do flags+=("$1"); shift; done; shift
  local obj="$work/obj/$name"; mkdir -p "$obj"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'f="$1"; shift; o="$0/$(echo "$f" | sha1sum | cut -c1-12).o"; case "$f" in *.c) c=emcc;; *) c=em++;; esac; $c "$@" -c "$f" -o "$o"' \
    "$obj" {} "${cflags[@]}" "${flags[@]}"
  emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
}
copy_headers() {  # copy_headers FROM TO: every .h below FROM, keeping the tree
  (cd "$1" && find . -name '*.h' -exec install -D -m644 {} "$2/{}" \;)
}
pc() {  # pc NAME VERSION CFLAGS LIBS
  cat > "$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 for the Sylvark web build
Version: $2
Cflags: $3
Libs: $4
PC
}
cmake_dep() {  # cmake_dep SOURCE-DIR ARGS...: configure, build and install with emcmake
  local s="$1"; shift
  emcmake cmake -S "$s" -B "$s/_web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/node.sh" "$@" >&2
  cmake --build "$s/_web" -j "$jobs" >&2
  cmake --install "$s/_web" >&2
}

if stage sdl2; then
sdl="$(src libsdl2)"
cmake_dep "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
# SDL's own sdl2.pc points at -lSDL2main and emscripten link flags; ours says what we link.
pc sdl2 2.26.5 "-I$prefix/include/SDL2 -D_REENTRANT" "-L$prefix/lib -lSDL2"

done_stage sdl2
fi
if stage zlib; then
z="$(src zlib)"
cc_lib z -DHAVE_UNISTD_H -DHAVE_STDARG_H -- $(ls "$z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c)
install -m644 "$z/zlib.h" "$z/zconf.h" "$prefix/include/"

done_stage zlib
fi
if stage freetype; then
ft="$(src freetype)"
cmake_dep "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

done_stage freetype
fi
if stage sdl2_ttf; then
ttf="$(src libsdl2-ttf)"
cc_lib SDL2_ttf "-I$prefix/include/SDL2" "-I$prefix/include/freetype2" -- "$ttf/SDL_ttf.c"
install -m644 "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"
pc SDL2_ttf 2.20.1 "-I$prefix/include/SDL2" "-L$prefix/lib -lSDL2_ttf -lfreetype"

done_stage sdl2_ttf
fi
if stage sdl2_mixer; then
mix="$(src libsdl2-mixer)"
cc_lib SDL2_mixer "-I$prefix/include/SDL2" "-I$mix/include" "-I$mix/src" "-I$mix/src/codecs" -DMUSIC_WAV -- \
  $(ls "$mix"/src/*.c "$mix"/src/codecs/*.c)
install -m644 "$mix/include/SDL_mixer.h" "$prefix/include/SDL2/"
pc SDL2_mixer 2.6.2 "-I$prefix/include/SDL2" "-L$prefix/lib -lSDL2_mixer"

done_stage sdl2_mixer
fi
if stage giflib; then
gif="$(src giflib)"
cc_lib gif -- $(ls "$gif"/{dgif_lib,egif_lib,gifalloc,gif_err,gif_font,gif_hash,openbsd-reallocarray,quantize}.c)
install -m644 "$gif/gif_lib.h" "$prefix/include/"

done_stage giflib
fi
if stage bullet; then
bt="$(src bullet)"
cc_lib LinearMath "-I$bt/src" -- $(find "$bt/src/LinearMath" -maxdepth 1 -name '*.cpp')
cc_lib BulletCollision "-I$bt/src" -- $(find "$bt/src/BulletCollision" -name '*.cpp')
cc_lib BulletDynamics "-I$bt/src" -- $(find "$bt/src/BulletDynamics" -name '*.cpp')
copy_headers "$bt/src" "$prefix/include/bullet"
pc bullet 3.24 "-I$prefix/include/bullet" "-L$prefix/lib -lBulletDynamics -lBulletCollision -lLinearMath"

done_stage bullet
fi
if stage recast; then
rc="$(src recastnavigation)"
for m in Recast Detour DetourCrowd DetourTileCache; do
  cc_lib "$m" -I"$rc"/{Recast,Detour,DetourCrowd,DetourTileCache}/Include -- $(ls "$rc/$m/Source"/*.cpp)
  install -m644 "$rc/$m/Include"/*.h -t "$prefix/include/recastnavigation" -D
done

done_stage recast
fi
if stage sqlite; then
sq="$(src sqlite3)"
if [ ! -f "$sq/_amalg/sqlite3.c" ]; then
  mkdir -p "$sq/_amalg"
  (cd "$sq/_amalg" && ../configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
fi
cc_lib sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -- "$sq/_amalg/sqlite3.c"
install -m644 "$sq/_amalg/sqlite3.h" "$sq/_amalg/sqlite3ext.h" "$prefix/include/"

done_stage sqlite
fi
if stage pugixml; then
px="$(src pugixml)"
cc_lib pugixml -- "$px/src/pugixml.cpp"
install -m644 "$px/src/pugixml.hpp" "$px/src/pugiconfig.hpp" "$prefix/include/"

done_stage pugixml
fi
if stage libzip; then
zp="$(src libzip)"
cmake_dep "$zp" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DBUILD_OSSFUZZ=OFF \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
# Its static library needs zlib, which its package file leaves commented out.
sed -i 's|^#find_dependency(ZLIB::ZLIB)|include(CMakeFindDependencyMacro)\nfind_dependency(ZLIB)|' \
  "$prefix/lib/cmake/libzip/libzip-config.cmake"
done_stage libzip
fi

if stage stb; then
# Debian's libstb is the stb headers compiled once with their implementations; so is this.
printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
  > "$work/stb.c"
mkdir -p "$work/stbinc" && ln -sf /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$work/stbinc/"
cc_lib stb "-I$work/stbinc" -- "$work/stb.c"
pc stb 0.0 "-I$prefix/include/stb" "-L$prefix/lib -lstb"
done_stage stb
fi

# Header-only libraries come from the Debian packages installed on this machine: only their
# own folders are put on the include path (never /usr/include, whose glibc headers would win).
for h in spdlog fmt nlohmann glm CLI stb; do
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done

du -sh "$prefix" >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
