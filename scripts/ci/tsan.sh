#!/usr/bin/env bash
# CI: the store and the game-process tests under the thread sanitizer (the store's helper
# thread copies the log while the main thread commits).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j2 --target prefs_tests process_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build/tsan/tests/prefs/prefs_tests
build/tsan/tests/process/process_tests
