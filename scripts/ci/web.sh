#!/usr/bin/env bash
# CI: builds the web page (the libraries come from the cache when their inputs are unchanged)
# and plays it in headless Chromium against the native game built by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/web.sh >/dev/null
native=build/dev/app/sylvark
if [ ! -x "$native" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target sylvark -j"$(nproc)"
fi
/usr/bin/python3 tests/web/page_test.py build/web/page "$native"
