#!/usr/bin/env bash
# The platform boundary: SDL only under src/platform/sdl, ncurses only under
# src/platform/terminal, and the machine's internals only inside src/platform and the
# entry point that connects the program to it.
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
[ $status -eq 0 ] && echo "layering OK"
exit $status
