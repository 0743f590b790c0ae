#!/bin/bash
# The real window on a private Xvfb: it opens titled "Keystrelle", shows the screen the
# machine holds (the same picture the headless front end saves after the same keys, so
# keys arrive as the BIOS words they should), keeps Alt+Enter (full screen) to itself,
# leaves with status 0 on SIGINT (Ctrl+C in the shell that started it), and without a
# sound device writes nothing for the shell.
#
# usage: window_xvfb_test.sh <build/bin/keystrelle> <source dir>
set -u
exe=$1

for tool in Xvfb xdotool import identify convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

# In a sanitizer build: the system's graphics and D-Bus libraries keep some memory to the
# end (some of it in libraries already unloaded); leaks of the program's own code are the
# unit tests' concern.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

tmp=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -s "$tmp/app.log" ]; then
    echo "--- program output"
    cat "$tmp/app.log"
  fi
  exit 1
}

# Runs the command until it succeeds, at most `seconds` long.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$end" ]; then return 1; fi
    sleep 0.1
  done
}

# Xvfb picks a free display itself and writes its number when it accepts connections.
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$tmp/display" || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=":$(head -n 1 "$tmp/display")"

# --- The reference: the same keys through the headless front end ------------------------
# Each key of the window's sequence below, as a script line.
cat >"$tmp/script" <<'EOF'
snap start
key a
key b
key X
key F1
key Up
key Ctrl+a
key Alt+1
key Shift+Tab
caps on
key a
caps off
key ;
snap keys
key z
snap after_alt_enter
key y
snap after_resize
EOF
mkdir "$tmp/data" "$tmp/ref"
KEYSTRELLE_DISPLAY=headless KEYSTRELLE_SCRIPT="$tmp/script" KEYSTRELLE_OUT="$tmp/ref" \
  KSSPEC="$tmp/data" timeout 30 "$exe" >"$tmp/ref.log" 2>&1
for snap in start keys after_alt_enter after_resize; do
  [ -s "$tmp/ref/$snap.png" ] || fail "the headless run saved no $snap.png: $(cat "$tmp/ref.log")"
done

# --- The window ------------------------------------------------------------------------
rm -rf "$tmp/data"
mkdir "$tmp/data"
# With job control on, as in an interactive shell: a background job of a shell without it
# starts with SIGINT ignored.
set -m
KEYSTRELLE_DISPLAY=window SDL_AUDIODRIVER=dummy KSSPEC="$tmp/data" "$exe" >"$tmp/app.log" 2>&1 &
app_pid=$!
set +m

win=$(timeout 20 xdotool search --sync --name '^Keystrelle$' | head -n 1)
[ -n "$win" ] || fail "no window named Keystrelle appeared"
xdotool windowfocus --sync "$win" || fail "cannot focus the window"

# The window opens at the largest whole multiple of 640x480 that the screen holds.
geometry() { xdotool getwindowgeometry --shell "$win" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' '; }
[ "$(geometry)" = "WIDTH=1280 HEIGHT=960 " ] || fail "window is $(geometry), not 1280x960"

# Pixels that differ between the window and a reference picture. The window shows the
# screen enlarged `scale` times (1 when not given) in its centre.
differing_pixels() {
  local ref=$1 scale=${2:-1} shot=$tmp/shot.png w h
  import -window "$win" "$shot" 2>/dev/null || return 1
  read -r w h < <(identify -format '%w %h' "$ref")
  convert "$shot" -gravity center -crop "$((w * scale))x$((h * scale))+0+0" +repage \
    -sample "${w}x${h}" "$tmp/cut.png" || return 1
  compare -metric AE "$ref" "$tmp/cut.png" null: 2>&1 >/dev/null | cut -d' ' -f1
}
# The blinking cursor may be in either phase: up to one character cell may differ.
shows() {
  local n
  n=$(differing_pixels "$@") || return 1
  [ -n "$n" ] && [ "${n%.*}" -le 128 ]
}

wait_for 10 shows "$tmp/ref/start.png" 2 ||
  fail "the first screen differs from the headless one in $(differing_pixels "$tmp/ref/start.png" 2) pixels"

# The text screen is 640x400: letterboxed in the window with black bands.
import -window "$win" "$tmp/text.png"
band=$(convert "$tmp/text.png" -crop 1280x80+0+0 +repage -format '%[fx:maxima]' info:)
[ "$band" = "0" ] || fail "the band above the text screen is not black"

xdotool key --window "$win" a b X F1 Up ctrl+a alt+1 shift+Tab
xdotool key --window "$win" Caps_Lock a Caps_Lock semicolon
wait_for 10 shows "$tmp/ref/keys.png" 2 ||
  fail "after the keys the window differs from the headless screen in $(differing_pixels "$tmp/ref/keys.png" 2) pixels"

# Alt+Enter toggles full screen and is not passed on: the next key is the only new one.
# (Without a window manager the X server keeps the window's size, so only that shows.)
xdotool key --window "$win" alt+Return
xdotool key --window "$win" alt+Return z
wait_for 10 shows "$tmp/ref/after_alt_enter.png" 2 ||
  fail "after Alt+Enter the window differs from the headless screen in $(differing_pixels "$tmp/ref/after_alt_enter.png" 2) pixels"

# A smaller window shows the screen at the largest whole scale that still fits, centred.
xdotool windowsize "$win" 700 520
wait_for 10 test "$(geometry)" = "WIDTH=700 HEIGHT=520 " || fail "the window was not resized"
wait_for 10 shows "$tmp/ref/after_alt_enter.png" ||
  fail "in a smaller window the screen differs from the headless one in $(differing_pixels "$tmp/ref/after_alt_enter.png") pixels"
import -window "$win" "$tmp/small.png"
band=$(convert "$tmp/small.png" -crop 700x20+0+0 +repage -format '%[fx:maxima]' info:)
[ "$band" = "0" ] || fail "the band above the screen is not black"
# What changes after that is drawn at that scale too.
xdotool key --window "$win" y
wait_for 10 shows "$tmp/ref/after_resize.png" ||
  fail "after a key in the smaller window it differs from the headless screen in $(differing_pixels "$tmp/ref/after_resize.png") pixels"

# SIGINT leaves through the exit path, promptly and with status 0.
# Ended: gone, or a zombie waiting for this shell to collect its status.
ended() { ! kill -0 "$app_pid" 2>/dev/null || [ "$(cut -d' ' -f3 "/proc/$app_pid/stat" 2>/dev/null)" = Z ]; }
kill -INT "$app_pid"
wait_for 5 ended || fail "the program still runs 5 s after SIGINT"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGINT"
if grep -qiE 'error|sanitizer|runtime error' "$tmp/app.log"; then fail "the program reported an error"; fi

# Without a sound device (none named, no server's socket; /dev/snd, where there is one, is
# the system's) a cue leaves the shell quiet: the menu's beep at the harmless Ctrl+C.
mkdir -p "$tmp/no-sound"
set -m
env -u SDL_AUDIODRIVER -u PULSE_SERVER -u AUDIODEV XDG_RUNTIME_DIR="$tmp/no-sound" \
  KEYSTRELLE_DISPLAY=window KSSPEC="$tmp/data" "$exe" >"$tmp/app.log" 2>&1 &
app_pid=$!
set +m
win=$(timeout 20 xdotool search --sync --name '^Keystrelle$' | head -n 1)
[ -n "$win" ] || fail "no window named Keystrelle appeared without a sound device"
xdotool windowfocus --sync "$win" || fail "cannot focus the window"
xdotool key --window "$win" Return Return Return
sleep 1
xdotool key --window "$win" ctrl+c ctrl+c
sleep 1
kill -INT "$app_pid"
wait_for 5 ended || fail "the program still runs 5 s after SIGINT"
wait "$app_pid"
app_pid=
[ -s "$tmp/app.log" ] && fail "without a sound device the program wrote on standard error"
echo "PASS"
