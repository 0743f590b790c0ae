#!/usr/bin/env bash
# The program's layers. The platform boundary: SDL only under src/platform/sdl, ncurses
# only under src/platform/terminal, and the machine's internals only inside src/platform and
# the entry point that connects the program to it. Above it every folder of src/ has a rank,
# and a file includes only folders of a lower rank than its own (and its own folder): a
# folder never reaches up, and two folders of the same rank never reach into each other.
set -u
src="$2/src"
status=0
check() {  # check DESCRIPTION PATTERN ALLOWED_DIRS (a regular expression)
  hits=$(grep -rlE "$2" "$src" --include='*.cpp' --include='*.h' | grep -vE "^$src/($3)/" || true)
  if [ -n "$hits" ]; then
    echo "$1 outside src/$3:"
    echo "$hits"
    status=1
  fi
}
check "SDL" '#include *[<"]SDL' platform/sdl
check "ncurses" '#include *[<"](n?curses|ncursesw)' platform/terminal
check "the machine's state" '#include *"platform/(machine|render|font)\.h"' 'platform|app'

# The ranks, lowest first. keystrelle-report stands on the data files and the statistics.
declare -A rank=(
  [platform]=0
  [state]=1
  [services]=2
  [datafiles]=3
  [keyboard]=4 [stats]=4
  [report]=5 [editors]=5
  [engine]=6
  [menus]=7 [help]=7
  [control]=8
  [app]=9
)
# The folders that the report may include besides its own.
report_allowed='platform|state|services|datafiles|stats'

for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [ -z "${rank[$folder]+set}" ]; then
    echo "src/$folder has no rank"
    status=1
    continue
  fi
done

while IFS= read -r hit; do
  file=${hit%%:*}
  rel=${file#"$src"/}
  from=${rel%%/*}
  header=$(sed -E 's/.*#include *"([^"]+)".*/\1/' <<<"${hit#*:}")
  to=${header%%/*}
  [ "$from" = "$to" ] && continue
  [ -z "${rank[$from]+set}" ] && continue  # reported above
  if [ -z "${rank[$to]+set}" ]; then
    echo "$rel includes $header: src/$to has no rank"
    status=1
  elif [ "$from" = report ] && ! grep -qE "^($report_allowed)$" <<<"$to"; then
    echo "$rel includes $header: the report stands on $report_allowed only"
    status=1
  elif [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
    echo "$rel (rank ${rank[$from]}) includes $header (rank ${rank[$to]})"
    status=1
  fi
done < <(grep -rHE '^ *# *include *"[a-z_]+/' "$src" --include='*.cpp' --include='*.h')

[ $status -eq 0 ] && echo "layering OK"
exit $status
