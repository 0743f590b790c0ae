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

. "$(dirname "$0")/layer_ranks.sh"

for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [ -z "${rank[$folder]+set}" ]; then
    echo "src/$folder has no rank"
    status=1
    continue
  fi
done

# Every include, however written: spaces or tabs around the "#", <folder/...> as well as
# "folder/...", and a path that climbs out of the file's folder ("../control/x.h"). An include
# through a macro cannot be followed, so it is refused.
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
while IFS= read -r hit; do
  file=${hit%%:*}
  rel=${file#"$src"/}
  from=${rel%%/*}
  line=${hit#*:}
  if ! grep -qE "${include_re}[<\"]" <<<"$line"; then
    echo "$rel includes through a macro: $line"
    status=1
    continue
  fi
  header=$(sed -E "s/${include_re}[<\"]([^>\"]+)[>\"].*/\1/" <<<"$line")
  case $header in
    ./* | ../*) header=$(realpath -m --relative-to="$src" "$(dirname "$file")/$header") ;;
  esac
  [[ $header == */* ]] || continue  # a file of the same folder, or a system header
  to=${header%%/*}
  if [ "$to" = .. ]; then
    echo "$rel includes $header from outside src/"
    status=1
    continue
  fi
  [ -z "${rank[$to]+set}" ] && [ ! -d "$src/$to" ] && continue  # a system header
  [ "$from" = "$to" ] && continue
  [ -z "${rank[$from]+set}" ] && continue  # reported above
  if [ -z "${rank[$to]+set}" ]; then
    echo "$rel includes $header: src/$to has no rank"
    status=1
  elif [ "$from" = report ] && ! layer_allows report "$to"; then
    echo "$rel includes $header: the report stands on $report_allowed only"
    status=1
  elif ! layer_allows "$from" "$to"; then
    echo "$rel (rank ${rank[$from]}) includes $header (rank ${rank[$to]})"
    status=1
  fi
done < <(grep -rHE "${include_re}" "$src" --include='*.cpp' --include='*.h')

[ $status -eq 0 ] && echo "layering OK"
exit $status
