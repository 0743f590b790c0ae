#!/bin/bash
# The terminal front end in tmux: the main menu cell for cell against the headless
# snapshot (text and colours) for each TERM, but for the line over plain background that
# names the function keys' stand-ins until one comes, keys (Esc at once, Ctrl+C harmless,
# Alt+1 for F1), a drill whose legends and blinking key are read from the pane and answered,
# the bytes written while a key blinks, the menu, a drill and the statistics at 80x24, a
# terminal made too small and large again, the program held while it is too small, the
# terminal given back after SIGTERM and after a crash, the terminal chosen where a display
# does not open, and what the program writes for the shell left there after it ends.
#
#   bash terminal_tmux_test.sh KEYSTRELLE_BINARY [SOURCE_DIR]
set -u
bin=$1
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
tmp=$(mktemp -d)
sock=ks$$
tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  # The programs end on the hang-up; one that has not within 5 s (LeakSanitizer's exit check
  # can hang in a process whose terminal went away) is not left running.
  local pids=$(cat "$tmp"/*/pid 2>/dev/null) pid i alive
  for ((i = 0; i < 50; i++)); do
    alive=0
    for pid in $pids; do kill -0 "$pid" 2>/dev/null && alive=1; done
    ((alive)) || break
    sleep 0.1
  done
  for pid in $pids; do kill -9 "$pid" 2>/dev/null; done
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$sock"  # the server leaves its socket behind
  rm -rf "$tmp"
}
trap cleanup EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The pane's program: notes its pid and the terminal's modes before and after.
cat >"$tmp/run.sh" <<'EOF'
d=$1
shift
stty -g >"$d/stty.before"
ulimit -c 0
sh -c 'echo $$ >"$0/pid"; exec "$@"' "$d" "$@"
echo "EXIT=$?"
stty -g >"$d/stty.after"
exec sleep 600
EOF

# capture-pane -e as grids: the text; two hex digits a cell (background * 16 + foreground
# in the VGA's numbering, + 0x80 for blinking), as the headless snapshots have them; and a
# character a cell, "#" for those outside printable ASCII. Colours are the front end's:
# xterm's nearest of the 16 VGA colours, or ANSI 0-7 with bold for the bright ones.
cat >"$tmp/cells.awk" <<'EOF'
BEGIN {
  for (i = 0; i < 256; i++) ord[sprintf("%c", i)] = i
  n = split("16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231", x, " ")
  for (i = 1; i <= n; i++) vga256[x[i]] = i - 1
  split("0 4 2 6 1 5 3 7", a, " ")
  for (i = 1; i <= 8; i++) ansi[i - 1] = a[i]
  fgv = 7; bgv = 0; bold = 0; blink = 0; fg_ansi = 0
}
function known(v) { return v == "" ? 255 : v }
function apply(params,   p, k, np) {
  np = split(params, p, ";")
  if (np == 0) { np = 1; p[1] = 0 }
  for (k = 1; k <= np; k++) {
    v = p[k] + 0
    if (v == 0) { fgv = 7; bgv = 0; bold = 0; blink = 0; fg_ansi = 0 }
    else if (v == 1) bold = 1
    else if (v == 22) bold = 0
    else if (v == 5) blink = 1
    else if (v == 25) blink = 0
    else if (v >= 30 && v <= 37) { fgv = ansi[v - 30]; fg_ansi = 1 }
    else if (v >= 90 && v <= 97) { fgv = ansi[v - 90] + 8; fg_ansi = 0 }
    else if (v >= 40 && v <= 47) bgv = ansi[v - 40]
    else if (v >= 100 && v <= 107) bgv = ansi[v - 100] + 8
    else if (v == 39) { fgv = 7; fg_ansi = 0 }
    else if (v == 49) bgv = 0
    else if (v == 38 && p[k + 1] == 5) { fgv = known(vga256[p[k + 2] + 0]); fg_ansi = 0; k += 2 }
    else if (v == 48 && p[k + 1] == 5) { bgv = known(vga256[p[k + 2] + 0]); k += 2 }
  }
}
{
  line = $0; t = ""; at = ""; as = ""; i = 1; L = length(line)
  while (i <= L) {
    c = substr(line, i, 1)
    if (c == "\033") {
      j = i + 2; params = ""
      while (j <= L && substr(line, j, 1) != "m") { params = params substr(line, j, 1); j++ }
      apply(params)
      i = j + 1
      continue
    }
    b = ord[c]; n = 1
    if (b >= 240) n = 4; else if (b >= 224) n = 3; else if (b >= 192) n = 2
    t = t substr(line, i, n); i += n
    as = as (n == 1 && b >= 32 && b < 127 ? c : "#")
    f = fgv; if (bold && fg_ansi) f += 8
    at = at sprintf("%02x", (blink ? 128 : 0) + bgv * 16 + f)
  }
  sub(/ +$/, "", t)
  print t > text
  print at > attr
  print as > ascii
}
EOF

# The colours of a pane against a snapshot where the pane shows them: a terminal with "bce"
# (xterm, linux) lets curses clear runs of cells in their colour, and capture-pane leaves
# cleared cells out; and a blank cell has only its background to show.
cat >"$tmp/same_colours.awk" <<'EOF'
FNR == 1 { file++ }
file == 1 { want[FNR] = $0; next }
file == 2 { chars[FNR] = $0; next }
{
  for (i = 1; 2 * i <= length($0); i++) {
    w = substr(want[FNR], 2 * i - 1, 2); g = substr($0, 2 * i - 1, 2)
    if (substr(chars[FNR], i, 1) == " ") { w = substr(w, 1, 1); g = substr(g, 1, 1) }
    if (w != g && bad++ < 5) printf "row %d col %d: %s, not %s\n", FNR, i, g, w
  }
}
END { exit bad > 0 }
EOF

# The legends of the keyboard picture, row by row, on a terminal of 30 lines (the pairs of
# small marks side by side on their keys).
legend_rows='!@#$%^&*()+Back
~`1234567890_-=space
TabQWERTYUIOP{}|
[]\
Caps:
LockASDFGHJKL;"'"'"'Enter
ShiftZXCVBNM<>?Shift
,./
CtrlAltAltCtrl'

cap() { tm capture-pane -p -t "$1"; }
cap_cells() {  # session out-prefix: PREFIX.txt, PREFIX.attr, PREFIX.ascii
  tm capture-pane -p -e -N -t "$1" |
    LC_ALL=C awk -v text="$2.txt" -v attr="$2.attr" -v ascii="$2.ascii" -f "$tmp/cells.awk"
}
# The printable ASCII of the pane's rows from row 15 on, blank rows left out.
letters() { cap "$1" | tail -n +16 | LC_ALL=C sed 's/[^!-~]//g' | grep -v '^$'; }

wait_for() {  # session text [tries of 50 ms]
  local i
  for ((i = 0; i < ${3:-200}; i++)); do
    cap "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  fail "$1: \"$2\" did not appear"
  cap "$1" | sed 's/^/  | /'
  return 1
}
wait_gone() {
  local i
  for ((i = 0; i < ${3:-200}; i++)); do
    cap "$1" | grep -qF -- "$2" || return 0
    sleep 0.05
  done
  fail "$1: \"$2\" stayed"
  return 1
}
# Waits until two captures 150 ms apart are the same.
wait_still() {
  local a b i
  a=$(cap "$1")
  for ((i = 0; i < 40; i++)); do
    sleep 0.15
    b=$(cap "$1")
    [[ $a == "$b" ]] && return 0
    a=$b
  done
}

# start NAME COLS ROWS TERM [ENV [ARGUMENTS]]: keystrelle in its own session, its data in
# its folder.
start() {
  local name=$1 cols=$2 rows=$3 term=$4
  mkdir -p "$tmp/$name/spec"
  # A session of its own keeps the server up while the others come and go.
  tm has-session -t keep 2>/dev/null || tm new-session -d -s keep "sleep 600"
  local env="TERM=$term KSSPEC=$tmp/$name/spec KEYSTRELLE_DISPLAY=terminal ${5:-}"
  tm new-session -d -s "$name" -x "$cols" -y "$rows" \
    "env -u DISPLAY -u WAYLAND_DISPLAY $env sh $tmp/run.sh $tmp/$name $bin ${6:-}"
}
pid_of() { cat "$tmp/$1/pid"; }

# The line that names the function keys' stand-ins, shown until a function key comes.
hint_text='No F1 or F10 here? Alt+1 ... Alt+0, Alt+- and Alt+= stand in for F1 ... F12.'
hint_line() { grep -nF -- "$hint_text" "$1" | cut -d: -f1; }  # FILE: its line number, if any
# Whether line N of a snapshot (PREFIX.txt and PREFIX.attr) is blanks in one colour.
plain_line() {
  [[ -z $(sed -n "$2{s/ *$//;p}" "$1.txt") ]] &&
    [[ $(sed -n "$2p" "$1.attr" | fold -w2 | sort -u | wc -l) == 1 ]]
}

# The headless run that the panes are compared with: title, welcome page, main menu.
mkdir -p "$tmp/headless/spec"
printf 'key Enter\nkey Enter\nsnap menu\nquit\n' >"$tmp/headless/script"
KEYSTRELLE_DISPLAY=headless KEYSTRELLE_SCRIPT="$tmp/headless/script" KEYSTRELLE_OUT="$tmp/headless" \
  KSSPEC="$tmp/headless/spec" "$bin" || fail "the headless run failed"
grep -q 'Begin Typing' "$tmp/headless/menu.txt" || fail "the headless snapshot shows no main menu"

# --- The main menu cell for cell, on each kind of terminal -----------------------------------
# The title, the welcome page of a first run, then the main menu, as in the headless run.
to_menu() {
  wait_for "$1" "Press any key" && tm send-keys -t "$1" Enter
  wait_for "$1" "for the MAIN MENU" && tm send-keys -t "$1" Enter
  wait_for "$1" "Begin Typing" && wait_still "$1"
}
for term in tmux-256color screen-256color xterm-256color linux; do
  s=menu-${term%%-*}
  start "$s" 80 25 "$term"
  to_menu "$s" || continue
  cap_cells "$s" "$tmp/$s/menu"
  # The hint lies over a line of plain background; the rest is the headless menu.
  n=$(hint_line "$tmp/$s/menu.txt")
  [[ -n $n ]] || fail "$term: the first menu does not name the function keys' stand-ins"
  [[ -n $n ]] && { plain_line "$tmp/headless/menu" "$n" || fail "$term: the hint covers line $n"; }
  n=${n:-99}
  diff <(sed 's/ *$//; '"$n"'d' "$tmp/headless/menu.txt") <(sed "${n}d" "$tmp/$s/menu.txt") \
    >/dev/null || fail "$term: the menu's text differs from the headless snapshot"
  if [[ $term == tmux-* || $term == screen-* ]]; then
    diff <(sed "${n}d" "$tmp/headless/menu.attr") <(sed "${n}d" "$tmp/$s/menu.attr") >"$tmp/$s/attr.diff"
  else
    awk -f "$tmp/same_colours.awk" <(sed "${n}d" "$tmp/headless/menu.attr") \
      <(sed "${n}d" "$tmp/$s/menu.ascii") <(sed "${n}d" "$tmp/$s/menu.attr") >"$tmp/$s/attr.diff"
  fi || fail "$term: the menu's colours differ: $(head -c 300 "$tmp/$s/attr.diff")"
  # The terminal's own cursor is off in the menus (the machine's cursor lies below the screen).
  [[ $(tm display -p -t "$s" '#{cursor_flag}') == 0 ]] || fail "$term: the cursor shows in the menu"
done

# --- Keys: Esc answers at once, Ctrl+C is harmless, Alt+1 is F1 ----------------------------
s=menu-tmux
tm send-keys -t $s C-c  # the harmless key: the menu beeps and goes on
t0=$(date +%s%N)
tm send-keys -t $s Escape
wait_for $s "y/Y" 100
ms=$((($(date +%s%N) - t0) / 1000000))
((ms < 900)) || fail "Esc took $ms ms to answer"
echo "Esc answered in $ms ms"
kill -0 "$(pid_of $s)" 2>/dev/null || fail "Ctrl+C ended the program"
tm send-keys -t $s n
wait_for $s "Begin Typing" && wait_still $s
tm send-keys -t $s F1
wait_gone $s "Begin Typing" && wait_still $s
by_f1=$(cap $s)
tm send-keys -t $s Escape
wait_for $s "Begin Typing" && wait_still $s
# F1 came: the hint is gone for the session, its line the menu's own again.
cap_cells $s "$tmp/$s/after-f1"
hint_gone() {  # SNAPSHOT-PREFIX LINE WANT-PREFIX
  [[ -z $(hint_line "$1.txt") ]] &&
    [[ $(sed -n "$2p" "$1.txt") == $(sed -n "$2{s/ *$//;p}" "$3.txt") ]] &&
    [[ $(sed -n "$2p" "$1.attr") == $(sed -n "$2p" "$3.attr") ]]
}
hint_gone "$tmp/$s/after-f1" "$(hint_line "$tmp/$s/menu.txt")" "$tmp/headless/menu" ||
  fail "after F1 the hint did not go: $(sed -n 20,22p "$tmp/$s/after-f1.txt")"
tm send-keys -t $s M-1
wait_gone $s "Begin Typing" && wait_still $s
[[ $(cap $s) == "$by_f1" ]] || fail "Alt+1 does not do what F1 does"
tm send-keys -t $s Escape
wait_for $s "Begin Typing"

# --- A drill: the legends, the blinking key, a key typed, the bytes of a blink ----------------
s=drill
start $s 80 30 tmux-256color
to_menu $s
tm send-keys -t $s F10
for ((i = 0; i < 200; i++)); do
  [[ $(letters $s) == "$legend_rows" ]] && break
  sleep 0.05
done
[[ $(letters $s) == "$legend_rows" ]] || fail "the legends read: $(letters $s | tr '\n' ' ')"
# The blinking key: the legend on the pressed key's yellow (e0: black on yellow), or the
# space bar, yellow without a legend. A yellow cell of the picture may come as a block
# character in yellow on another colour (the writer may send a block as its complement).
key=""
for ((i = 0; i < 200 && ${#key} == 0; i++)); do
  cap_cells $s "$tmp/$s/blink"
  key=$(paste -d'|' "$tmp/$s/blink.ascii" "$tmp/$s/blink.attr" | tail -n +16 | awk -F'|' '
    { for (i = 1; 2 * i <= length($2); i++) {
        a = substr($2, 2 * i - 1, 2); c = substr($1, i, 1)
        if (a == "e0" && c != "#" && c != " ") { print c; exit }
        if (a ~ /^e/ || (c == "#" && a ~ /e$/)) yellow++
      } }
    END { if (yellow >= 20) print "Space" }' | head -1)
  [[ -n $key ]] || sleep 0.05
done
[[ $key == : ]] && key=";"  # the upper legend of the ; key
echo "the blinking key: $key"
[[ $key =~ ^([ASDFJKL\;]|Space)$ ]] || fail "no home key was seen blinking (\"$key\")"
count=$(cap $s | head -1 | cut -c 20-26 | tr -d ' ')
rm -f "$tmp/pipe"
tm pipe-pane -o -t $s "cat >>$tmp/pipe"
sleep 3
tm pipe-pane -t $s
bytes=$(wc -c <"$tmp/pipe")
echo "written while the key blinked: $bytes bytes in 3 s"
# The space bar is ten times a letter key's width; a whole screen redrawn at each step of the
# blink would be far more than either limit.
limit=6000
[[ $key == Space ]] && limit=15000
((bytes < limit)) || fail "$bytes bytes in 3 s while a key blinks: more than the changed cells"
[[ $key == Space ]] || key=$(tr 'A-Z' 'a-z' <<<"$key")
[[ $key == ";" ]] && key='\;'  # a lone ; separates tmux commands
tm send-keys -t $s "$key"
for ((i = 0; i < 100; i++)); do
  now=$(cap $s | head -1 | cut -c 20-26 | tr -d ' ')
  [[ $now != "$count" ]] && break
  sleep 0.05
done
[[ $now == $((count - 1)) ]] || fail "the blinking key typed left the count at $now (was $count)"

# --- Too small, then large enough again --------------------------------------------------
tm resize-window -t $s -x 70 -y 20
wait_for $s "Keystrelle needs"
tm resize-window -t $s -x 80 -y 23
wait_for $s "This one has 80 x 23"
tm resize-window -t $s -x 80 -y 30
wait_gone $s "Keystrelle needs"
for ((i = 0; i < 100; i++)); do
  [[ $(letters $s) == "$legend_rows" ]] && break
  sleep 0.05
done
[[ $(letters $s) == "$legend_rows" ]] || fail "resized, the legends read: $(letters $s | tr '\n' ' ')"

# --- 80x24: the main menu, a drill and its statistics --------------------------------------
# The menu is the headless one without a row of plain background; the drill shows every
# legend; a drill of f's typed to its end shows the whole statistics box.
s=small-menu
start $s 80 24 tmux-256color
to_menu $s
cap_cells $s "$tmp/$s/menu"
[[ $(wc -l <"$tmp/$s/menu.txt") == 24 ]] || fail "80x24: the pane has $(wc -l <"$tmp/$s/menu.txt") lines"
# Without its 22nd line, and with the hint over another line of plain background.
sed 's/ *$//; 22d' "$tmp/headless/menu.txt" >"$tmp/$s/want.txt"
sed '22d' "$tmp/headless/menu.attr" >"$tmp/$s/want.attr"
n=$(hint_line "$tmp/$s/menu.txt")
[[ -n $n ]] || fail "80x24: the first menu does not name the function keys' stand-ins"
[[ -n $n ]] && { plain_line "$tmp/$s/want" "$n" || fail "80x24: the hint covers line $n"; }
n=${n:-99}
diff <(sed "${n}d" "$tmp/$s/want.txt") <(sed "${n}d" "$tmp/$s/menu.txt") >/dev/null ||
  fail "80x24: the menu is not the headless one without its 22nd line"
diff <(sed "${n}d" "$tmp/$s/want.attr") <(sed "${n}d" "$tmp/$s/menu.attr") >/dev/null ||
  fail "80x24: the menu's colours are not the headless ones without its 22nd line"
# Alt+1, F1's stand-in, ends the hint as F1 does.
tm send-keys -t $s M-1
wait_gone $s "Begin Typing" && wait_still $s
tm send-keys -t $s Escape
wait_for $s "Begin Typing" && wait_still $s
cap_cells $s "$tmp/$s/after-alt1"
hint_gone "$tmp/$s/after-alt1" "$n" "$tmp/$s/want" ||
  fail "80x24: after Alt+1 the hint did not go: $(sed -n 19,21p "$tmp/$s/after-alt1.txt")"
s=small-drill
mkdir -p "$tmp/$s/spec"
src=${2:-$(dirname "$0")/..}
settings=$tmp/$s/spec/SETTINGS.SAV
# Settings whose drill is the letter f alone: the letters field (32 bytes at 32) holds "ff",
# the capitals field (30 bytes at 116) nothing.
cp "$src/tests/golden/us_SETTINGS.SAV" "$settings"
dd if=/dev/zero of="$settings" bs=1 seek=32 count=32 conv=notrunc 2>/dev/null
dd if=/dev/zero of="$settings" bs=1 seek=116 count=30 conv=notrunc 2>/dev/null
printf ff | dd of="$settings" bs=1 seek=32 conv=notrunc 2>/dev/null
start $s 80 24 tmux-256color
wait_for $s "Press any key" && tm send-keys -t $s Enter
for ((i = 0; i < 100; i++)); do
  cap $s | grep -q "Begin Typing" && break
  cap $s | grep -q "for the MAIN MENU" && tm send-keys -t $s Enter
  sleep 0.05
done
wait_for $s "Begin Typing" && wait_still $s
tm send-keys -t $s F10
wait_for $s "RANDOM KEY DRILL"
sorted() { LC_ALL=C sed 's/./&\n/g' | grep -v '^$' | LC_ALL=C sort | tr -d '\n'; }
want=$(sorted <<<"$legend_rows")
for ((i = 0; i < 100; i++)); do
  got=$(cap $s | tail -n +13 | LC_ALL=C sed 's/[^!-~]//g' | sorted)
  [[ $got == "$want" ]] && break
  sleep 0.05
done
[[ $got == "$want" ]] || fail "80x24: the drill's legends read: $(cap $s | tail -n +13 | LC_ALL=C sed 's/[^!-~]//g' | tr '\n' ' ')"
for ((i = 0; i < 150; i++)); do
  cap $s | grep -q "Typing Statistics" && break
  tm send-keys -t $s f
  sleep 0.1
done
wait_for $s "Typing Statistics" && wait_still $s
for line in "Net speed" "Accuracy" "Esc = done" "╚══"; do
  cap $s | grep -qF -- "$line" || fail "80x24: the statistics lack \"$line\""
done
tm send-keys -t $s Escape
wait_for $s "Begin Typing"

# --- Too small from the start: the program is held, keys go nowhere, Esc is the way out ------
s=held
start $s 60 20 tmux-256color
wait_for $s "Esc leaves it"
tm send-keys -t $s Enter Enter F2 Enter
sleep 0.5
tm resize-window -t $s -x 80 -y 25
wait_for $s "Ten fingers" # the title, still up
sleep 0.3
cap $s | grep -q "Begin Typing\|Welcome to" && fail "keys typed while the terminal was too small went on"
tm resize-window -t $s -x 60 -y 20
wait_for $s "Esc leaves it"
tm send-keys -t $s Escape
wait_for $s "EXIT=0"

# --- SIGTERM in a drill: out through the program's exit path (status 0, not 143), the
# terminal given back ------------------------------------------------------------------------
kill -TERM "$(pid_of $s)"
wait_for $s "EXIT=0"
[[ $(tm display -p -t $s '#{alternate_on}') == 0 ]] || fail "SIGTERM left the alternate screen on"
cmp -s "$tmp/$s/stty.before" "$tmp/$s/stty.after" || fail "SIGTERM left the tty modes changed"

# --- SIGHUP and a crash: the terminal is given back as well -------------------------------
for sig in HUP SEGV; do
  s=signal-$sig
  start $s 80 25 xterm-256color
  wait_for $s "Press any key" || continue
  kill -$sig "$(pid_of $s)"
  wait_for $s "EXIT="
  [[ $(tm display -p -t $s '#{alternate_on}') == 0 ]] || fail "SIG$sig left the alternate screen on"
  cmp -s "$tmp/$s/stty.before" "$tmp/$s/stty.after" || fail "SIG$sig left the tty modes changed"
  [[ $(tm display -p -t $s '#{cursor_flag}') == 1 ]] || fail "SIG$sig left the cursor hidden"
done

# --- The Linux console: halves only, 16 colours ----------------------------------------------
s=menu-linux
tm resize-window -t $s -x 80 -y 30
tm send-keys -t $s F10
for ((i = 0; i < 200; i++)); do
  [[ $(letters $s) == "$legend_rows" ]] && break
  sleep 0.05
done
[[ $(letters $s) == "$legend_rows" ]] || fail "linux: the legends read: $(letters $s | tr '\n' ' ')"
cap $s | grep -q '[▖▗▘▝▚▞▙▛▜▟]' && fail "linux: quadrant characters, which its font lacks"

# --- True colour: COLORTERM=truecolor and the terminal's direct-colour description ---------------
if command -v tic >/dev/null; then
  mkdir -p "$tmp/terminfo"
  cat >"$tmp/tmux-direct.src" <<'EOF'
tmux-direct|tmux with direct colours,
	colors#0x1000000, pairs#0x10000, RGB,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e48\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	use=tmux-256color,
EOF
  TERMINFO=$tmp/terminfo tic -x "$tmp/tmux-direct.src" 2>/dev/null
  for s in truecolor truecolor-none; do
    ti=$tmp/terminfo
    [[ $s == truecolor-none ]] && ti=$tmp/no-terminfo
    start $s 80 25 tmux-256color "COLORTERM=truecolor TERMINFO=$ti"
    wait_for $s "Press any key" && wait_still $s
    colours=$(tm capture-pane -p -e -t $s)
    if [[ $s == truecolor ]]; then
      # The title's green window in the VGA's own green, not the nearest of 256.
      grep -qF $'\e[48;2;0;170;0m' <<<"$colours" || fail "COLORTERM=truecolor: no 24-bit colours"
    else
      grep -qF $'\e[48;5;34m' <<<"$colours" || fail "truecolor, no tmux-direct: no 256 colours"
    fi
  done
fi

# --- With no display, in a terminal, the terminal front end is the choice -------------------
s=default
mkdir -p "$tmp/$s/spec"
env="-u DISPLAY -u WAYLAND_DISPLAY -u KEYSTRELLE_DISPLAY TERM=tmux-256color KSSPEC=$tmp/$s/spec"
tm new-session -d -s $s -x 80 -y 25 "env $env sh $tmp/run.sh $tmp/$s $bin"
wait_for $s "Press any key"

# --- A display that does not open, in a terminal: the terminal ------------------------------
s=no-display
mkdir -p "$tmp/$s/spec"
env="-u WAYLAND_DISPLAY -u KEYSTRELLE_DISPLAY DISPLAY=:9999 TERM=tmux-256color KSSPEC=$tmp/$s/spec"
tm new-session -d -s $s -x 80 -y 25 "env $env sh $tmp/run.sh $tmp/$s $bin"
wait_for $s "Press any key"

# --- What the program writes for the shell stays there after it ends -----------------------
# The terminal front end is the choice in each; the usage, the version and the fatal message
# are in the pane when the program has given the terminal back.
for args in --help --version -Knone; do
  s=shell${args//[^a-zA-Z]/}
  start $s 80 40 xterm-256color "" "$args"
  if [[ $args == -Knone ]]; then
    wait_for $s "Open for READ of KEYBOARD failed" && tm send-keys -t $s Enter
    wait_for $s "EXIT=3" && wait_for $s "abnormal program termination"
  else
    wait_for $s "EXIT=0"
  fi
  [[ $args == --help ]] && wait_for $s "KEYSTRELLE_DISPLAY" && wait_for $s "Usage - KEYSTREL"
  [[ $args == --version ]] && wait_for $s "Keystrelle "
done

exit $failed
