#!/usr/bin/env bash
# CI: builds the web page (the libraries come from the cache when their inputs are unchanged),
# runs the engine's unit tests under node, and plays the page in headless Chromium against the
# native game built by scripts/test.sh. Build output goes to logs, shown when a build fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build
log="$PWD/build/web-build.log"
quiet() {  # quiet CMD...: runs CMD with its output in the log, printed if it fails
  if ! "$@" >>"$log" 2>&1; then
    echo "web: '$*' failed; its output:" >&2
    cat "$log" >&2
    exit 1
  fi
}
: >"$log"
start=$SECONDS
# Its stderr carries the libraries' build summary.
if ! ./scripts/web.sh >>"$log"; then
  echo "web: the page's build failed; its output:" >&2
  cat "$log" >&2
  exit 1
fi
echo "web: page built ($((SECONDS - start)) s)"
export NODE_PATH=/usr/share/nodejs
quiet cmake --build --preset web -j"$(nproc)"
echo "web: engine tests built ($((SECONDS - start)) s)"
tests_log="$PWD/build/web-tests.log"
if ctest --test-dir build/web -j"$(nproc)" --output-on-failure >"$tests_log" 2>&1; then
  tail -n 3 "$tests_log"
else
  cat "$tests_log"
  exit 1
fi

native=build/dev/app/sylvark
promo=build/dev/tools/promo-server/sylvark-promo-server
if [ ! -x "$native" ] || [ ! -x "$promo" ]; then
  quiet cmake --preset dev
  quiet cmake --build --preset dev --target sylvark sylvark-promo-server -j"$(nproc)"
fi
echo "web: the page in Chromium ($((SECONDS - start)) s so far)"
/usr/bin/python3 tests/web/page_test.py build/web/page "$native"
