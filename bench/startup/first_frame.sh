#!/usr/bin/env bash
# Window start to first frame under Xvfb: runs the game ROUNDS times without a sound device (the
# machine's own, none on a server) and with one (SDL's dummy device, which opens), reads the
# "start-up: first frame" line each run writes to its log, and prints every figure and the
# medians. The figure counts from the executable's start (its statics) to the first frame on
# screen; the line lists where each step of the start-up ended.
#
#   bench/startup/first_frame.sh [ROUNDS] [SYLVARK]
set -euo pipefail

rounds=${1:-9}
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${2:-$root/build/release/app/sylvark}
[[ -x $game ]] || { echo "no $game: build the release preset first" >&2; exit 1; }
command -v xvfb-run > /dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for device in none dummy; do
    figures=()
    for ((r = 1; r <= rounds; ++r)); do
        rm -f "$data/sylvark.log"
        if [[ $device == dummy ]]; then
            SDL_AUDIODRIVER=dummy xvfb-run -a "$game" --frames 3 --data-dir "$data" > /dev/null 2>&1
        else
            xvfb-run -a "$game" --frames 3 --data-dir "$data" > /dev/null 2>&1
        fi
        line=$(grep -o 'start-up: first frame .*' "$data/sylvark.log" | tail -1)
        echo "sound device $device, round $r: ${line#start-up: }"
        figures+=("$(awk '{print $4}' <<< "$line")")
    done
    echo "sound device $device: median $(printf '%s\n' "${figures[@]}" | median) s"
done
