#!/usr/bin/env bash
# installed_game_runs.sh CMAKE BUILD_DIR SOURCE_DIR APP_ID
# Installs into a temporary prefix, moves the prefix somewhere else, hides the source and build
# trees, and runs the installed game headless with a bare environment: it must find its content
# and tables from its own place.
set -euo pipefail
cmake=$1
build=$(realpath "$2")
src=$(realpath "$3")
app_id=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/staged" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }

cd "$work/staged"
for f in games/sylvark bin/sylvark-import bin/sylvark-promo-server \
         share/applications/"$app_id".desktop share/metainfo/"$app_id".metainfo.xml \
         share/sylvark/Sylvark/DataAssets/LevelDispose.json share/sylvark/Sylvark/DataAssets/EnemyDispose.json \
         share/sylvark/Sylvark/DataAssets/BuildCosts.json \
         share/sylvark/sounds/chop.wav; do
    [ -s "$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256 512; do
    icon=share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -s "$icon" ] || fail "$icon is not installed"
    # PNG signature, then the IHDR width and height.
    [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
    [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = "0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ] \
        || fail "$icon is not ${size}x${size}"
done
[ ! -e share/sylvark/prefabs ] || fail "prefab sources were installed as content"
grep -qx "Exec=sylvark" share/applications/"$app_id".desktop || fail "the launcher does not run sylvark"

cd "$work"
mv "$work/staged" "$work/moved"
prefix=$work/moved
mkdir -p "$work/home"
run=(env -i HOME="$work/home" PATH=/usr/bin:/bin "$prefix/games/sylvark" --headless --fast --frames 300 --seed 7
     --data-dir "$work/data")

# Where the kernel allows a private mount namespace, the source and build trees are covered by
# empty folders for the run; the relocated prefix alone already rules out an install path.
hide=("$src")
case "$build/" in "$src"/*) ;; *) hide+=("$build") ;; esac
rc=0
if unshare -rm true 2>/dev/null; then
    unshare -rm sh -c '
        src=$1; shift
        while [ "$1" != -- ]; do mount -t tmpfs none "$1" || exit 97; shift; done; shift
        [ ! -e "$src/CMakeLists.txt" ] || exit 98
        exec "$@"' sh "$src" "${hide[@]}" -- "${run[@]}" > "$work/run.out" 2>&1 || rc=$?
    echo "ran with the source and build trees hidden"
else
    "${run[@]}" > "$work/run.out" 2>&1 || rc=$?
    echo "ran from the relocated prefix (no mount namespace here to hide the trees)"
fi
[ "$rc" -eq 0 ] || { cat "$work/run.out"; fail "the installed game exited with $rc"; }

log=$work/data/sylvark.log
[ -s "$log" ] || fail "no game log"
grep -q "content from $prefix/share/sylvark: [1-9][0-9]* levels, [1-9][0-9]* enemy mixes" "$log" \
    || { cat "$log"; fail "the tables were not loaded from the installed content"; }
grep -q "sylvark stopped after 300 frames" "$log" || { cat "$log"; fail "the run did not reach 300 frames"; }
if grep -E "\[(error|critical)\]" "$log"; then fail "errors in the installed game's log"; fi
echo "installed game ran 300 frames from $prefix"
