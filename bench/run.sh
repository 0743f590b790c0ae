#!/bin/sh
# Keystrelle beside its peers: builds a Release tree in build-bench, installs the peers
# (gtypist, klavaro, tipp10) from Debian when missing, and prints one table.
# Usage: bench/run.sh [RUNS] [IDLE_SECONDS]   (defaults: 5 runs, 20 s of idling)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKS_TESTS=OFF -DKS_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

for peer in gtypist klavaro tipp10; do
  command -v "$peer" >/dev/null 2>&1 && continue
  if [ "$(id -u)" -ne 0 ]; then
    echo "$peer: not installed, and installing needs root: left out"
    continue
  fi
  echo "installing $peer"
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$peer" >/dev/null 2>&1; then
    echo "$peer: failed to install: left out"
  fi
done
for tool in Xvfb xdotool perf; do
  command -v "$tool" >/dev/null 2>&1 || echo "note: $tool is missing; its figures will be absent"
done

exec python3 "$root/bench/bench.py" "$build/bin" "${1:-5}" "${2:-20}"
