#!/usr/bin/env bash
# Keystrelle's one set-up command.
#   ./build.sh [arguments]  installs the Debian packages that are missing, builds, and starts
#                           Keystrelle with the arguments
#   ./build.sh test         the same with the tests and benchmarks, warnings as errors, then
#                           runs the whole test suite: once on the normal build and once on a
#                           build with AddressSanitizer and UBSan
# JOBS=N sets how many compilers run at once (default: one a core).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev zlib1g-dev libncurses-dev
          console-data)
if [ "${1:-}" = test ]; then
  packages+=(libgtest-dev xvfb xdotool imagemagick x11-utils tmux clang libclang-rt-14-dev
             chromium libxml2-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq || true
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 \
    install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# The whole suite on one build tree: every test once (only those labelled timing-dependent,
# which drive a real window or terminal under load, get a second try), then the unit tests
# in one process, in a shuffled order, three times over.
run_tests() {  # DIR
  (cd "$1" &&
    ctest --output-on-failure -j"$jobs" -LE timing &&
    ctest --output-on-failure -j"$jobs" -L timing --repeat until-pass:2 &&
    bin/keystrelle_tests --gtest_shuffle --gtest_repeat=3 --gtest_brief=1)
}

if [ "${1:-}" = test ]; then
  test_options=(-DKS_TESTS=ON -DKS_BENCH=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
  build build "${test_options[@]}"
  run_tests build
  build build-asan -DKS_SANITIZE=ON "${test_options[@]}"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
  fuzz/run.sh 20
  echo "All tests passed."
else
  build build
  exec build/bin/keystrelle "$@"
fi
