#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS (default 30),
# as many at once as there are cores (or JOBS). Before fuzzing, each target replays the
# inputs kept in fuzz/regressions/<target>/. The seeds are fuzz/corpus/<target>/ plus the shipped data
# files of that kind, and fuzz/<target>.dict, when there is one, is its dictionary; what a run
# adds stays in build-fuzz/corpus/ for the next run.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKS_FUZZ=ON \
  -DKS_TESTS=OFF >/dev/null
cmake --build "$out" -j"$jobs" --target fuzz_targets >/dev/null

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings history text help layout message_table script terminal_keys course)
share=$out/share/keystrelle
mkdir -p "$out/fuzz-logs" "$out/crashes"
# The targets' scratch folders, which a hard end of a target leaves behind.
export TMPDIR=$PWD/$out/tmp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

# The shipped files of a target's kind, as seeds (the text target's input starts with two
# bytes of its own: the word-wrap and error flags, and a line width).
shipped_seeds() {  # TARGET DIR
  local f
  case $1 in
    text) for f in "$share"/*.typ "$share"/guide.txt; do
            [ -f "$f" ] && { printf '\001\074'; cat "$f"; } >"$2/shipped-$(basename "$f")"
          done ;;
    help) cp "$share"/h*.hlp "$2"/ ;;
    layout) cp "$share"/*.fil "$2"/ ;;
    message_table) cp "$share"/ks.msg "$2"/ ;;
  esac
  return 0
}

run_one() {  # TARGET
  local t=$1 bin=$out/bin/$1_fuzz corpus=$out/corpus/$1 log=$out/fuzz-logs/$1.log
  mkdir -p "$corpus"
  cp fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  shipped_seeds "$t" "$corpus"
  local options=(-rss_limit_mb=1024 -timeout=10 -max_len=200000 -print_final_stats=1
                 -artifact_prefix="$out/crashes/$t-")
  if [ -f fuzz/"$t".dict ]; then options+=(-dict=fuzz/"$t".dict); fi
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    "$bin" "${options[@]}" fuzz/regressions/"$t"/* >"$log.replay" 2>&1 || { cat "$log.replay"; return 1; }
  fi
  "$bin" "${options[@]}" -max_total_time="$seconds" "$corpus" >"$log" 2>&1
}

# The targets in as many lanes as there are cores, one after another in each lane.
lane() {  # LANE
  local i status=0
  for ((i = $1; i < ${#targets[@]}; i += jobs)); do
    run_one "${targets[i]}" || { echo "${targets[i]}" >>"$out/fuzz-logs/failed"; status=1; }
  done
  return $status
}
rm -f "$out/fuzz-logs/failed"
lanes=()
for ((l = 0; l < jobs && l < ${#targets[@]}; ++l)); do
  lane "$l" &
  lanes+=($!)
done
for p in "${lanes[@]}"; do wait "$p" || true; done
failed=()
[ -f "$out/fuzz-logs/failed" ] && mapfile -t failed <"$out/fuzz-logs/failed"

for t in "${targets[@]}"; do
  log=$out/fuzz-logs/$t.log
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" 2>/dev/null | grep -o '[0-9]*$' || echo 0)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" 2>/dev/null | grep -o '[0-9]*$' || echo 0)
  printf 'fuzz %-14s %10s runs %8s/s\n' "$t" "${execs:-0}" "${rate:-0}"
done
if [ ${#failed[@]} -gt 0 ]; then
  for t in "${failed[@]}"; do
    echo "=== $t failed; the input is in $out/crashes/ ==="
    tail -60 "$out/fuzz-logs/$t.log" 2>/dev/null || true
  done
  exit 1
fi
echo "Fuzzing found nothing in ${seconds}s a target."
