#!/usr/bin/env bash
# Builds a bare Debian 12 (debootstrap bookworm, nothing added) and runs the README's two
# set-up commands in it on a copy of this tree, as a newcomer on a fresh machine would:
# ./build.sh, which installs its packages, builds and starts Keystrelle (with neither a
# display nor a terminal it ends with its message and status 3), then ./build.sh test.
#
#   sudo tools/bare_debian_check.sh [WORK_DIR]
#
# Needs root, debootstrap and Debian's package servers. MIRROR=URL names the mirror (by
# default the one this machine's apt sources name for Debian, else deb.debian.org); JOBS=N
# is handed to build.sh. The system is built in WORK_DIR (by default a new folder under
# /var/tmp) and left there, with the logs, for a look afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

[ "$(id -u)" -eq 0 ] || { echo "run it as root (debootstrap and chroot need it)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "install debootstrap first" >&2; exit 1; }

if [ -z "${MIRROR:-}" ]; then
  MIRROR=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk '/^URIs:/ && $2 ~ /debian\/?$/ { print $2; exit }')
  [ -n "$MIRROR" ] || MIRROR=$(awk '$1 == "deb" && $2 ~ /debian\/?$/ { print $2; exit }' \
    /etc/apt/sources.list 2>/dev/null || true)
  MIRROR=${MIRROR:-http://deb.debian.org/debian}
fi
work=${1:-$(mktemp -d /var/tmp/ks-bare-debian-XXXXXX)}
target=$work/bookworm
mkdir -p "$work"

step() { echo "== $(date -u +%H:%M:%S) $*"; }

unmount() {
  for m in dev/pts dev/shm dev sys proc ""; do
    mountpoint -q "$target/$m" 2>/dev/null && umount -l "$target/$m"
  done
  return 0
}
trap unmount EXIT

step "debootstrap bookworm from $MIRROR into $target"
debootstrap bookworm "$target" "$MIRROR" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log"; exit 1; }
echo "a bare system: $(chroot "$target" dpkg-query -W | wc -l) packages"

# The system's root a mount point of its own, as on a machine (the tests that make a mount
# namespace need it), then the kernel's file systems.
mount --bind "$target" "$target"
mount -t proc proc "$target/proc"
mount -t sysfs sysfs "$target/sys"
mount --bind /dev "$target/dev"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$target/dev/pts"
mount -t tmpfs tmpfs "$target/dev/shm"
cp /etc/resolv.conf "$target/etc/resolv.conf"

# The tree as a clone of it holds it: the files git tracks, without any build folder.
step "copying the tree into /root/keystrelle"
mkdir -p "$target/root/keystrelle"
(cd "$root" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$target/root/keystrelle"

in_chroot() {  # COMMAND: run in the tree, in a clean environment, as root
  chroot "$target" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 ${JOBS:+JOBS=$JOBS} bash -c "cd /root/keystrelle && $1"
}

step "./build.sh (no display, no terminal)"
set +e
in_chroot "./build.sh </dev/null" >"$work/build.log" 2>&1
status=$?
set -e
grep -v '^\[ *[0-9]*%\]' "$work/build.log" | tail -n 5
echo "./build.sh ended with status $status"
if [ "$status" -ne 3 ] || ! grep -q "no display to show Keystrelle on" "$work/build.log"; then
  echo "FAIL: ./build.sh did not build and start Keystrelle (see $work/build.log)"
  exit 1
fi
in_chroot "build/bin/keystrelle --version" | head -n 1

step "./build.sh test"
set +e
in_chroot "./build.sh test </dev/null" >"$work/test.log" 2>&1
status=$?
set -e
grep -E '^Installing|^[0-9]+% tests passed|\((Skipped|Failed)\)$|^\[  (PASSED|FAILED|SKIPPED) +\]|^All tests' \
  "$work/test.log" | tail -n 20
echo "./build.sh test ended with status $status"
[ "$status" -eq 0 ] || { echo "FAIL: see $work/test.log"; exit 1; }
step "done: both commands work on a bare Debian 12 (logs in $work)"
