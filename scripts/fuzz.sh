#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz preset for SECONDS each (default 300), JOBS at a time
# (default 1), each on a scratch copy of its committed seeds, with an input limit that fits what
# it reads. Prints the executions of each target; fails when any target finds a crash, a leak, a
# timeout or an out-of-memory, or does not run.
#   scripts/fuzz.sh [SECONDS] [JOBS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
jobs=${2:-1}
shift $(( $# > 2 ? 2 : $# ))
bin=build/fuzz/tests/fuzz
out=${FUZZ_OUT:-build/fuzz/runs}

# target | folder under tests/fuzz | seeds (under that folder) | -max_len | dictionary
targets=(
  "fuzz_promo_record|services|corpus/record|66000|record.dict"   # the record is refused past 64 KiB
  "fuzz_datetime_text|services|corpus/datetime|256|"
  "fuzz_data_asset|config|corpus/data_asset|1048576|"            # deep-nesting seeds are ~94 KB
  "fuzz_xlsx_package|config|corpus/xlsx_package|1048576|xlsx.dict"
  "fuzz_xlsx_parts|config|corpus/xlsx_parts|1048576|xlsx.dict"
  "fuzz_gif|media|corpus|524288|"
  "fuzz_image|media|corpus|524288|"
  "fuzz_replay|input|corpus|65536|"
)

if [ ! -d "$bin" ]; then
  echo "fuzz.sh: no fuzz build; run: cmake --preset fuzz && cmake --build --preset fuzz -j4" >&2
  exit 2
fi
rm -rf "$out"
mkdir -p "$out"

run_one() {
  local name=$1 folder=$2 seeds=$3 maxlen=$4 dict=$5
  local exe
  exe=$(find "$bin" -type f -name "$name" -perm -u+x | head -1)
  local dir="$out/$name"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  if [ -z "$exe" ]; then
    echo "$name: not built" > "$dir/result"
    return
  fi
  cp -r "tests/fuzz/$folder/$seeds/." "$dir/corpus/"
  local args=(-max_total_time="$seconds" -max_len="$maxlen" -timeout=25 -rss_limit_mb=2560
              -print_final_stats=1 -artifact_prefix="$dir/artifacts/")
  [ -n "$dict" ] && args+=(-dict="tests/fuzz/$folder/$dict")
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$exe" "${args[@]}" "$dir/corpus" > "$dir/log.txt" 2>&1
  local code=$?
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log.txt" | grep -o '[0-9]*$' | tail -1)
  local found
  found=$(find "$dir/artifacts" -type f | wc -l)
  if [ "$code" -eq 0 ] && [ "$found" -eq 0 ]; then
    echo "$name: ok, ${execs:-?} executions in ${seconds} s" > "$dir/result"
  else
    echo "$name: FAILED (exit $code, $found finding(s) in $dir/artifacts, log $dir/log.txt), ${execs:-?} executions" > "$dir/result"
  fi
}

running=0
for entry in "${targets[@]}"; do
  IFS='|' read -r name folder seeds maxlen dict <<< "$entry"
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  run_one "$name" "$folder" "$seeds" "$maxlen" "$dict" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for result in "$out"/*/result; do
  [ -f "$result" ] || continue
  cat "$result"
  grep -q ': ok,' "$result" || status=1
done
exit $status
