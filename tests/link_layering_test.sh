#!/usr/bin/env bash
# The layers as the linker sees them: no folder's objects refer to a symbol that a folder it
# may not use defines, however the reference got there (an include the include check missed,
# a declaration written by hand). Reads the symbols of the build tree's objects with nm.
set -u
build=$(dirname "$(dirname "$1")")
. "$(dirname "$0")/layer_ranks.sh"
command -v nm >/dev/null || { echo "skipped: no nm"; exit 77; }

defs=$(mktemp)
refs=$(mktemp)
trap 'rm -f "$defs" "$refs"' EXIT
for folder in "${!rank[@]}"; do
  objects=$(folder_objects "$build" "$folder")
  if [ -z "$objects" ]; then
    echo "no objects of src/$folder under $build"
    exit 1
  fi
  # Strong definitions (code, data, read-only data) and the references left open.
  # shellcheck disable=SC2086
  nm -P --defined-only $objects | awk -v f="$folder" '$2 ~ /^[TDBR]$/ {print $1, f}' >>"$defs"
  # shellcheck disable=SC2086
  nm -P --undefined-only $objects | awk -v f="$folder" '{print $1, f}' >>"$refs"
done

status=0
while read -r symbol from to; do
  if ! layer_allows "$from" "$to"; then
    echo "src/$from (rank ${rank[$from]}) uses $(c++filt "$symbol"), defined in src/$to (rank ${rank[$to]})"
    status=1
  fi
done < <(awk 'NR == FNR {def[$1] = $2; next} ($1 in def) && def[$1] != $2 {print $1, $2, def[$1]}' \
           "$defs" "$refs" | sort -u)

[ $status -eq 0 ] && echo "link layering OK"
exit $status
