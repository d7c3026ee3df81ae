#!/usr/bin/env bash
# CI: builds the libFuzzer targets (fuzz preset, clang) and runs each for 10 s on its seeds, so
# the fuzz build cannot rot unnoticed.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset fuzz >/dev/null
targets=$(sed -n 's/^ *"\(fuzz_[a-z_]*\)|.*/\1/p' scripts/fuzz.sh)
# shellcheck disable=SC2086
cmake --build --preset fuzz -j2 --target $targets
./scripts/fuzz.sh 10 2
