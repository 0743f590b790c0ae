#!/usr/bin/env bash
# The program's changing state lives in the records of src/state (which reset_state() puts
# back) and in the machine of src/platform: no other folder defines mutable data with static
# storage (a global, a file-level or function-level static). Reads the data sections of the
# build tree's objects; constants are in the read-only sections and pass.
set -u
build=$(dirname "$(dirname "$1")")
here=$(dirname "$0")
. "$here/layer_ranks.sh"
command -v objdump >/dev/null || { echo "skipped: no objdump"; exit 77; }

status=0
for folder in "${!rank[@]}"; do
  case $folder in state | platform) continue ;; esac
  for object in $(folder_objects "$build" "$folder"); do
    source=${object##*/src/}
    source=${source%.o}
    # Data objects in writable sections, without what the compiler adds itself (guard
    # variables, exception-handling references, the sanitizers' markers, iostream's set-up).
    while read -r name; do
      echo "src/$source defines mutable static data: $name"
      status=1
    done < <(objdump -t "$object" |
               sed -nE 's/^[0-9a-f]+ .{6}O ([^[:space:]]+)[[:space:]]+[0-9a-f]+ (\.hidden )?(.*)$/\1 \3/p' |
               awk '$1 ~ /^\.(bss|data|tbss|tdata)/ && $1 !~ /^\.data\.rel\.ro/ {print $2}' |
               grep -vE '^(_ZGV|DW\.ref\.|__odr_asan|\.|_ZStL8__ioinit)' |
               c++filt -p | sed -E 's/\(anonymous namespace\):://g; s/\(.*\)::/()::/' | sort -u)
  done
done

[ $status -eq 0 ] && echo "static data OK"
exit $status
