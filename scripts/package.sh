#!/usr/bin/env bash
# Builds the Debian packages build/package/sylvark_VERSION_ARCH.deb (the game) and
# sylvark-tools_VERSION_ARCH.deb (importer, promotion server), with their -dbgsym packages, and
# checks them; any failed check fails the script:
#   - lintian --pedantic reports no error and no warning;
#   - the programs are hardened (FORTIFY, stack protector, full RELRO with BINDNOW, PIE) and
#     stripped, their debug symbols matched by build id in the -dbgsym package;
#   - the game sits in /usr/games, the tools in /usr/bin, no build file is in the payload, the
#     tools' libraries are not pulled by the game, xdg-utils is recommended;
#   - a second build from the same commit gives the same bytes (SOURCE_DATE_EPOCH is the
#     commit's time);
#   - unpacked with the build folder moved away, the game runs headless from its own files.
# Install with: sudo apt-get install ./build/package/sylvark_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
fail() { echo "package.sh: $*" >&2; exit 1; }

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH
# The second build of the reproducibility check reuses the first one's compiler outputs.
export CCACHE_BASEDIR=$PWD
# Debian's hardening flags, as a package build of the distribution gets them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
# Paths in the debug information do not depend on where the tree is checked out.
CXXFLAGS="$CXXFLAGS -ffile-prefix-map=$PWD=."
CFLAGS="$CFLAGS -ffile-prefix-map=$PWD=."

build() {  # build DIR: configures and builds the package preset in DIR, makes the packages
    local dir=$1
    rm -rf "$dir"
    cmake --preset package -B "$dir" > /dev/null
    cmake --build "$dir" -j"${JOBS:-$(nproc)}"
    (cd "$dir" && cpack -G DEB > cpack.log) || { cat "$dir/cpack.log"; fail "cpack failed"; }
    for d in "$dir"/*.ddeb; do fix_dbgsym "$d"; done
}

# CPack 3.25 writes its own build paths into the md5sums of the -dbgsym packages and gives them
# no documents: they are rebuilt from their own files, their documents those of the package
# they belong to.
fix_dbgsym() {
    local ddeb=$1 pkg tree
    pkg=$(dpkg-deb -f "$ddeb" Package)
    tree=$(mktemp -d)
    dpkg-deb -R "$ddeb" "$tree/p"
    rm -rf "$tree/p/usr/share/doc"
    mkdir -p "$tree/p/usr/share/doc"
    ln -s "${pkg%-dbgsym}" "$tree/p/usr/share/doc/$pkg"  # as Debian's own -dbgsym packages do
    (cd "$tree/p" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum > DEBIAN/md5sums)
    find "$tree/p" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    dpkg-deb --root-owner-group -Zxz --build "$tree/p" "$ddeb" > /dev/null
    rm -rf "$tree"
}

out=build/package
build "$out"
game=$(ls "$out"/sylvark_*.deb)
tools=$(ls "$out"/sylvark-tools_*.deb)
dbgsym=$(ls "$out"/*.ddeb 2>/dev/null || true)
dpkg-deb -I "$game"
dpkg-deb -I "$tools"

# --- contents ---------------------------------------------------------------------------------
work=$(mktemp -d)
away=build/package.away
restore() { [ -d "$away" ] && mv "$away" "$out"; rm -rf "$work"; }
trap restore EXIT
dpkg -x "$game" "$work/game"
dpkg -x "$tools" "$work/tools"
[ -x "$work/game/usr/games/sylvark" ] || fail "the game is not in /usr/games"
[ ! -e "$work/game/usr/bin" ] || fail "the game package has programs in /usr/bin"
for t in sylvark-import sylvark-promo-server; do
    [ -x "$work/tools/usr/bin/$t" ] || fail "$t is not in sylvark-tools"
    [ ! -e "$work/game/usr/bin/$t" ] || fail "$t is in the game package"
done
build_files=$(cd "$work" && find game tools -name '*.cmake' -o -name CMakeLists.txt -o -name '*.cpp' -o -name '*.h' \
    -o -name CMakeCache.txt -o -name '*.o' -o -name '*.a')
[ -z "$build_files" ] || fail "build files in the payload: $build_files"
for page in game/usr/share/man/man6/sylvark.6.gz tools/usr/share/man/man1/sylvark-import.1.gz \
            tools/usr/share/man/man1/sylvark-promo-server.1.gz \
            game/usr/share/doc/sylvark/copyright tools/usr/share/doc/sylvark-tools/copyright \
            game/usr/share/doc/sylvark/changelog.gz tools/usr/share/doc/sylvark-tools/changelog.gz; do
    [ -s "$work/$page" ] || fail "$page is missing"
done
depends=$(dpkg-deb -f "$game" Depends)
for lib in libzip pugixml httplib; do
    ! grep -q "$lib" <<< "$depends" || fail "the game depends on $lib: $depends"
done
grep -q "xdg-utils" <<< "$(dpkg-deb -f "$game" Recommends)" || fail "xdg-utils is not recommended"
grep -q "^StartupWMClass=org.sylvark.Sylvark$" "$work/game/usr/share/applications/org.sylvark.Sylvark.desktop" \
    || fail "the launcher's StartupWMClass is not the window class"

# --- hardening, stripping, debug symbols --------------------------------------------------------
for exe in "$work/game/usr/games/sylvark" "$work/tools/usr/bin/sylvark-import" "$work/tools/usr/bin/sylvark-promo-server"; do
    name=$(basename "$exe")
    info=$(readelf -W -h -d -l -S --dyn-syms "$exe")
    grep -q "Type:.*DYN" <<< "$info" || fail "$name is not PIE"
    grep -q "BIND_NOW" <<< "$info" || grep -q "FLAGS.*NOW" <<< "$info" || fail "$name is not linked with BINDNOW"
    grep -q "GNU_RELRO" <<< "$info" || fail "$name has no RELRO"
    grep -q "__stack_chk_fail" <<< "$info" || fail "$name has no stack protector"
    grep -q "_chk@" <<< "$info" || fail "$name is not built with FORTIFY_SOURCE"
    ! grep -q "\.debug_info" <<< "$info" || fail "$name is not stripped"
    id=$(readelf -n "$exe" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
    [ -n "$id" ] || fail "$name has no build id"
    found=""
    for d in $dbgsym; do
        listing=$(dpkg-deb -c "$d")
        if grep -q "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<< "$listing"; then found=$d; fi
    done
    [ -n "$found" ] || fail "no -dbgsym package holds the symbols of $name (build id $id)"
done

# --- lintian ------------------------------------------------------------------------------------
lintian --pedantic --fail-on error,warning --suppress-tags-from-file packaging/lintian-accepted "$game" "$tools" $dbgsym \
    | tee "$work/lintian.txt" || fail "lintian: $(grep -c '^[EW]:' "$work/lintian.txt") errors and warnings"

# --- reproducible ---------------------------------------------------------------------------------
# From scratch in the same folder (build ids cover the debug information, which names it).
if [ "${SYLVARK_PACKAGE_ONCE:-0}" != 1 ]; then
    mkdir -p "$work/first"
    cp "$out"/*.deb "$out"/*.ddeb "$work/first/"
    build "$out"
    for f in "$work"/first/*; do
        cmp -s "$f" "$out/$(basename "$f")" || fail "$(basename "$f") differs between two builds of the same commit"
    done
    echo "package.sh: two builds give the same packages"
fi

# --- runs from its own files ------------------------------------------------------------------------
version=$(dpkg-deb -f "$game" Version)
mv "$out" "$away"
mkdir -p "$work/home"
(cd "$work" && env -i HOME="$work/home" PATH=/usr/bin:/bin \
    "$work/game/usr/games/sylvark" --headless --fast --frames 300 --seed 1 --data-dir "$work/data")
grep -q "content from $work/game/usr/share/sylvark: [1-9][0-9]* levels" "$work/data/sylvark.log" \
    || { cat "$work/data/sylvark.log"; fail "the packaged game did not load its own content"; }
for exe in "$work/game/usr/games/sylvark" "$work/tools/usr/bin/sylvark-import" "$work/tools/usr/bin/sylvark-promo-server"; do
    said=$("$exe" --version) || fail "$(basename "$exe") --version failed"
    [ "$said" = "$(basename "$exe") $version" ] || fail "$(basename "$exe") --version says '$said'"
done
echo "package.sh: $game and $tools pass every check"
