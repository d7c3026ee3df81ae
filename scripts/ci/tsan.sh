#!/usr/bin/env bash
# CI: the store's tests under the thread sanitizer (the store's helper thread copies the log
# while the main thread commits). The game-process tests need the whole game built under TSan,
# too long for CI's two cores: run them by hand with --target process_tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j2 --target prefs_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build/tsan/tests/prefs/prefs_tests
