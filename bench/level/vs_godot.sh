#!/usr/bin/env bash
# Level 30's peak frame (bench_level) against a Godot 3 headless scene doing the same fight,
# measured side by side in alternating rounds so the load of a shared machine falls on both;
# prints every round and the medians.
#
#   bench/level/vs_godot.sh PEER_DIR [ROUNDS]
#
# PEER_DIR is the Godot project (with its run.sh); it is copied to a temporary folder, since
# Godot writes into the project. Needs `godot3-server` (Debian: apt-get install godot3-server)
# and the release build (cmake --preset release && cmake --build --preset release).
set -euo pipefail

peer=${1:?usage: $0 PEER_DIR [ROUNDS]}
rounds=${2:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${BENCH_LEVEL:-$root/build/release/bench/level/bench_level}
[[ -x $bench ]] || { echo "no $bench: build the release preset first" >&2; exit 1; }
command -v godot3-server > /dev/null || { echo "godot3-server is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$peer" "$work/peer"

# The counts of the level's peak: 69 to 88 skeletons alive, 8 towers, a shot a second each,
# the game's 50 Hz fixed step.
export SKELETONS=80 TOWERS=8 FIRE_INTERVAL=1.0 PHYS_HZ=50

ours=() theirs=()
for ((r = 1; r <= rounds; ++r)); do
    line=$("$bench" --benchmark_format=console 2>/dev/null | grep '^BM_Level30Peak')
    us=$(awk '{print $2}' <<< "$line")
    peerline=$("$work/peer/run.sh" | grep 'usec_per_frame=')
    gd=$(sed -E 's/.*usec_per_frame=([0-9.]+).*/\1/' <<< "$peerline")
    ours+=("$us") theirs+=("$gd")
    printf 'round %d: bench_level %s us (%s)\n         godot       %s us\n' "$r" "$us" \
        "$(grep -oE 'monsters_alive=[^ ]+|towers=[^ ]+|wave2_peak=[^ ]+|allocs_per_frame=[^ ]+' <<< "$line" | tr '\n' ' ')" "$gd"
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
mo=$(median "${ours[@]}")
mg=$(median "${theirs[@]}")
echo "median of $rounds rounds: bench_level $mo us, godot $mg us, ratio $(awk -v a="$mo" -v b="$mg" 'BEGIN {printf "%.2f", a / b}')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
