#!/usr/bin/env bash
# The compiler's view of "one writer per record": every source of a folder is compiled again
# (syntax only) with each record of src/state that another folder writes declared const.
# A change of any form fails to compile then, also one the text check cannot see (a record
# passed to a function by non-const reference or pointer, a member function that changes
# it). An error counts where it stands in the folder's own files; inline code in another
# folder's header is judged when that folder's own sources include it.
set -u
build=$(dirname "$(dirname "$1")")
source_dir=$2
database=$build/compile_commands.json
[ -f "$database" ] || { echo "skipped: $database is missing"; exit 77; }
command -v perl >/dev/null || { echo "skipped: no perl"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$source_dir/src" "$scratch/src"

# "extern T name;  // written by src/F alone" becomes const unless KS_WRITER_name is defined.
perl -i -pe 's{^extern\s+([\w:<>]+)\s+(\w+);(\s*// written by src/(\w+) alone)\s*$}
              {#ifdef KS_WRITER_$2\nextern $1 $2;$3\n#else\nextern const $1 $2;\n#endif\n}' \
  "$scratch"/src/state/*.h

# One line a source: its folder, then its compile command for the scratch copy.
SOURCE=$source_dir/src SCRATCH=$scratch/src perl -MJSON::PP -e '
  my %writer;
  for my $header (glob "$ENV{SCRATCH}/state/*.h") {
    open my $in, "<", $header or die;
    while (<$in>) { $writer{$1} = $2 if m{^extern \S+ (\w+);\s*// written by src/(\w+) alone} }
  }
  local $/;
  my $entries = decode_json(<STDIN>);
  for my $e (@$entries) {
    my ($folder) = $e->{file} =~ m{^\Q$ENV{SOURCE}\E/(\w+)/[^/]+\.cpp$} or next;
    next if $folder eq "state" || $folder eq "platform";
    my $command = $e->{command};
    $command =~ s{\Q$ENV{SOURCE}\E}{$ENV{SCRATCH}}g;
    $command =~ s{ -o \S+}{}; $command =~ s{ -c (\S+)}{ -fsyntax-only $1};
    $command .= join "", map { " -DKS_WRITER_$_" } grep { $writer{$_} eq $folder } sort keys %writer;
    print "$folder\t$e->{directory}\t$command\n";
  }' <"$database" >"$scratch/commands"
[ -s "$scratch/commands" ] || { echo "skipped: no sources of src in $database"; exit 77; }

check_one() {
  local folder=$1 directory=$2 command=$3 output
  output=$(cd "$directory" && eval "$command" 2>&1) && return
  grep -E "^$SCRATCH/$folder/[^:]+:[0-9]+:[0-9]+: error:" <<<"$output" |
    sed -E "s|^$SCRATCH/|src/|; s|: error: |: changes a record another folder writes: |"
  # A source that fails for any other reason than a change in some folder's code is not
  # checked at all: that is a failure too.
  grep -qE "^$SCRATCH/[a-z_]+/[^:]+:[0-9]+:[0-9]+: error:" <<<"$output" ||
    echo "${command##* } does not compile in the check: $(grep -m1 error <<<"$output")"
}
export -f check_one
export SCRATCH=$scratch/src
failures=$(tr '\n' '\0' <"$scratch/commands" |
             xargs -0 -n1 -P"$(nproc)" bash -c 'IFS=$'"'\t'"' read -r f d c <<<"$0"; check_one "$f" "$d" "$c"')
if [ -n "$failures" ]; then
  echo "$failures" | sort -u
  exit 1
fi
echo "record constness OK ($(wc -l <"$scratch/commands") sources)"
