#!/usr/bin/env bash
# Builds the Debian package (build/package/sylvark_VERSION_ARCH.deb) and checks it: unpacked into
# a temporary root, with the build folder moved away, the packaged game runs headless and finds
# its content and tables. Install it with: sudo apt-get install ./build/package/sylvark_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset package
cmake --build --preset package -j"${JOBS:-$(nproc)}"
rm -f build/package/sylvark_*.deb
(cd build/package && cpack -G DEB)
deb=$(ls build/package/sylvark_*.deb)
dpkg-deb -I "$deb"

root=$(mktemp -d)
away=build/package.away
restore() { [ -d "$away" ] && mv "$away" build/package; rm -rf "$root"; }
trap restore EXIT
dpkg -x "$deb" "$root/fs"
mv build/package "$away"
mkdir -p "$root/home"
(cd "$root" && env -i HOME="$root/home" PATH=/usr/bin:/bin \
    "$root/fs/usr/bin/sylvark" --headless --fast --frames 300 --seed 1 --data-dir "$root/data")
grep -q "content from $root/fs/usr/share/sylvark: [1-9][0-9]* levels" "$root/data/sylvark.log" \
    || { cat "$root/data/sylvark.log"; echo "package.sh: the packaged game did not load its own content" >&2; exit 1; }
echo "package.sh: $deb runs from its own files"
