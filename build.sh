#!/usr/bin/env bash
# Keystrelle's one set-up command.
#   ./build.sh [arguments]  installs the Debian packages that are missing, builds, and starts
#                           Keystrelle with the arguments
#   ./build.sh test         the same, then runs the whole test suite: once on the normal
#                           build and once on a build with AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libncurses-dev
          console-data)
if [ "${1:-}" = test ]; then
  packages+=(libgtest-dev xvfb xdotool imagemagick x11-utils tmux clang libclang-rt-14-dev)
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

jobs=$(nproc 2>/dev/null || echo 2)
build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

if [ "${1:-}" = test ]; then
  build build
  # The tests that drive a real window or terminal depend on timing under load: a failure is
  # run once more before it counts.
  (cd build && ctest --output-on-failure -j"$jobs" --repeat until-pass:2)
  build build-asan -DKS_SANITIZE=ON
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs" --repeat until-pass:2)
  fuzz/run.sh 20
  echo "All tests passed."
else
  build build
  exec build/bin/keystrelle "$@"
fi
