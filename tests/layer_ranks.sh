# The program's layers, sourced by the layering checks. The ranks, lowest first: a folder
# uses only folders of a lower rank than its own (and its own folder), so a folder never
# reaches up, and two folders of the same rank never reach into each other.
# keystrelle-report stands on the data files and the statistics.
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
# The folders that the report may use besides its own.
report_allowed='platform|state|services|datafiles|stats'

# layer_allows FROM TO: whether files of src/FROM may use src/TO.
layer_allows() {
  [ "$1" = "$2" ] && return 0
  if [ "$1" = report ]; then
    grep -qE "^($report_allowed)$" <<<"$2"
    return
  fi
  [ "${rank[$2]}" -lt "${rank[$1]}" ]
}

# folder_objects BUILD_DIR FOLDER: the compiled objects of src/FOLDER's own files (those of
# its subfolders, the front ends, are not the folder's), one a line.
# An object left in the tree after its source was deleted is not the folder's any more.
folder_objects() {
  local sources object name
  sources=$(dirname "${BASH_SOURCE[0]}")/../src/$2
  find "$1/CMakeFiles" -regextype posix-extended -regex ".*/src/$2/[^/]+\.o" | sort |
    while read -r object; do
      name=${object##*/}
      if [ -e "$sources/${name%.o}" ]; then echo "$object"; fi
    done
}
