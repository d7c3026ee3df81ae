#!/usr/bin/env bash
# Builds the game for a browser into build/web/page/ (index.html, shell.js, sylvark.js,
# sylvark.wasm, sylvark.data): installs what it needs, builds the libraries once into a cache
# (scripts/web/deps.sh), then the game with the web preset.
#   ./scripts/web.sh            build
#   ./scripts/web.sh --serve    build, then serve the page on 127.0.0.1 (the address is printed)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
port="${SYLVARK_WEB_PORT:-8080}"
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    --port=*) port="${a#--port=}" ;;
    *) echo "usage: $0 [--serve] [--port=N]" >&2; exit 2 ;;
  esac
done

./scripts/setup.sh
export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR="$PWD"
jobs="${SYLVARK_WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}"
# The libraries' build says only which one it is at; all it printed is in the log, shown whole
# when it fails.
mkdir -p build
deps_log="$PWD/build/web-deps.log"
deps_out="$(mktemp)"
set +e
SYLVARK_WEB_JOBS="$jobs" scripts/web/deps.sh 2>&1 >"$deps_out" | tee "$deps_log" |
  while IFS= read -r line; do
    case "$line" in "web deps: "*) echo "$line (${SECONDS} s)" >&2 ;; esac
  done
status=${PIPESTATUS[0]}
set -e
SYLVARK_WEB_DEPS="$(cat "$deps_out")"
rm -f "$deps_out"
if [ "$status" != 0 ]; then
  echo "web deps: failed ($status); its log, $deps_log:" >&2
  cat "$deps_log" >&2
  exit 1
fi
export SYLVARK_WEB_DEPS
cmake --preset web -DSYLVARK_WEB_DEPS="$SYLVARK_WEB_DEPS" >/dev/null
cmake --build --preset web --target sylvark -j"$jobs"
page="$PWD/build/web/page"
ls -l "$page"

if [ "$serve" = 1 ]; then
  exec /usr/bin/python3 scripts/web/serve.py "$page" "$port"
fi
