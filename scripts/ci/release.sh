#!/usr/bin/env bash
# CI: what users run. The release preset built with warnings as errors, then the Debian packages
# built and checked by scripts/package.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/setup.sh
export CCACHE_BASEDIR=$PWD
cmake --preset release -DSYLVARK_WERROR=ON
cmake --build --preset release -j"${JOBS:-$(nproc)}"
./scripts/package.sh
