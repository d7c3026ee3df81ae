#!/usr/bin/env bash
# Installs what is needed, builds the optimised game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)" --target sylvark
exec ./build/release/app/sylvark "$@"
