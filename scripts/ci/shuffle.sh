#!/usr/bin/env bash
# Runs every GoogleTest binary of a build tree with its tests shuffled, in one process per
# binary (ctest runs one process per test, which hides what one test leaves to the next).
#
#   scripts/ci/shuffle.sh [--once] [BUILD_DIR]
#
# By default each binary runs --gtest_repeat=5 under each of three fixed seeds; --once runs it
# once under the first seed (what CI does). SHUFFLE_JOBS caps the binaries run at once (default:
# the cores). A failure names the binary and the seed, so
#   BINARY --gtest_shuffle --gtest_random_seed=SEED --gtest_repeat=5
# repeats it.
set -euo pipefail
cd "$(dirname "$0")/../.."

seeds=(1 2 3)
repeat=5
if [[ "${1:-}" == "--once" ]]; then
  seeds=(1)
  repeat=1
  shift
fi
build="${1:-build/dev}"
export SYLVARK_CONTENT="$PWD/content"

# The binaries ctest knows as GoogleTest ones (their cases carry a --gtest_filter).
mapfile -t binaries < <(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, sys
seen = []
for t in json.load(sys.stdin)["tests"]:
    cmd = t.get("command") or []
    if any(a.startswith("--gtest_filter") for a in cmd) and cmd[0] not in seen:
        seen.append(cmd[0])
print("\n".join(seen))')
[[ ${#binaries[@]} -gt 0 ]] || { echo "shuffle: no test binaries in $build" >&2; exit 1; }

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
run_one() {  # BINARY SEED
  local log="$logs/$(basename "$1").$2.log"
  if "$1" --gtest_shuffle --gtest_random_seed="$2" --gtest_repeat="$repeat" --gtest_brief=1 >"$log" 2>&1; then
    echo "ok    $(basename "$1") seed $2"
  else
    echo "FAIL  $(basename "$1") seed $2 (--gtest_shuffle --gtest_random_seed=$2 --gtest_repeat=$repeat)"
    tail -n 40 "$log"
    return 1
  fi
}
export -f run_one
export logs repeat
jobs="${SHUFFLE_JOBS:-$(nproc)}"  # binaries at once
status=0
for seed in "${seeds[@]}"; do
  printf '%s\n' "${binaries[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" '"$seed" _ {} || status=1
done
exit $status
