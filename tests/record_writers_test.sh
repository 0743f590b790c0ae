#!/usr/bin/env bash
# Each record of src/state is changed by one folder: its declaration there says which, as
# "extern TYPE NAME;  // written by src/FOLDER alone". Every other folder only reads it, and
# changes it, where it has to, through a function of that folder. This check reads the
# sources of the other folders for the forms a change takes: an assignment (also compound),
# ++ or --, the address of the record or of a member taken, a non-const reference bound to
# it, a non-const pointer declared from it, a C copy or fill into it, and a container member
# changed in place. A record passed to a function by non-const reference is not seen here;
# record_constness_test.sh has the compiler find that.
set -u
source_dir=${2:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$source_dir/src" || exit 1
command -v perl >/dev/null || { echo "skipped: no perl"; exit 77; }

perl - state/*.h <<'EOF'
use strict;
use warnings;
use File::Find;

my (%owner, $status);
$status = 0;
for my $header (@ARGV) {
  open my $in, '<', $header or die "$header: $!";
  while (<$in>) {
    next unless /^extern\s+[\w:<>, ]+?\s+(\w+)\s*(\[[^\]]*\])?\s*;(.*)$/;
    my ($name, $rest) = ($1, $3);
    if ($rest =~ m{//\s*written by src/(\w+) alone}) {
      $owner{$name} = $1;
      next if -d $1;
      print "$header: $name names src/$1, which is not a folder\n";
    } else {
      print "$header: $name does not say which folder writes it (\"// written by src/FOLDER alone\")\n";
    }
    $status = 1;
  }
}

my @files;
find(sub { push @files, $File::Find::name if /\.(cpp|h|c)$/ }, '.');
my $names = join '|', map { quotemeta } sort keys %owner;
exit $status unless $names;
# A name of a record followed by members or subscripts: the place a change lands on.
my $place = qr/\b($names)\b((?:\s*(?:\.|->)\s*\w+|\s*\[[^\]\[]*(?:\[[^\]\[]*\][^\]\[]*)*\])*)/;
my $assign = qr/(?:[-+*\/%|&^]|<<|>>)?=(?!=)/;
my $mutators = qr/push_back|emplace_back|emplace|insert|erase|clear|resize|assign|swap|pop_back|reserve|append/;
my $c_writes = qr/strcpy|strncpy|strcat|strncat|memcpy|memmove|memset|snprintf|sprintf|vsnprintf|std::copy|std::copy_n|std::fill|std::fill_n|std::strcpy|std::memcpy|std::memset|std::snprintf/;

for my $file (sort @files) {
  my ($folder) = $file =~ m{^\./([^/]+)/};
  next if !defined $folder || $folder eq 'state' || $folder eq 'platform';
  open my $in, '<', $file or die "$file: $!";
  local $/;
  my $text = <$in>;
  # Comments, strings and characters out, the lines kept.
  $text =~ s{//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'}{
    my $s = $&; ($s =~ m{^/}) ? ($s =~ tr/\n//cdr) : ($s =~ m{^"} ? '""' : "' '")
  }gse;
  my @lines = split /\n/, $text, -1;
  for my $i (0 .. $#lines) {
    my $line = $lines[$i];
    my %seen;
    while ($line =~ /$place/g) {
      my ($name, $members, $end) = ($1, $2, $+[0]);
      my ($before, $after) = (substr($line, 0, $-[0]), substr($line, $end));
      next if $owner{$name} eq $folder;
      # A member access through another object (x.paths) is not the record.
      next if $before =~ /(?:\.|->|::)\s*$/;
      my $how;
      if ($after =~ /^\s*$assign/) { $how = 'assigns to' }
      elsif ($after =~ /^\s*(\+\+|--)/ || $before =~ /(\+\+|--)\s*$/) { $how = 'steps' }
      elsif ($before =~ /(?<![&\w)\]])&\s*$/) { $how = 'takes the address of' }
      elsif ($after =~ /^\s*\.\s*(?:$mutators)\s*\(/) { $how = 'changes in place' }
      elsif ($before =~ /\b(?:$c_writes)\s*\(\s*&?\s*$/) { $how = 'copies into' }
      elsif ($before =~ /(?<!const)(?<!const )\b[\w:<>]+\s*&\s*\w+\s*(?:=|\{|\()\s*$/
             && $before !~ /\bconst\b[^=({]*$/) { $how = 'binds a reference to' }
      # A non-const pointer declared from it (char* p = record.text, or a search in it).
      elsif ($before =~ /(?:^|[;{(,]|\s)([\w:<>]+)\s*\*\s*\w+\s*=\s*[^;]*$/
             && $1 ne 'const' && $before !~ /\bconst\s+[\w:<>]+\s*\*\s*\w+\s*=[^;]*$/
             && $after !~ /^\s*\.\s*c_str\s*\(/) { $how = 'points a non-const pointer into' }
      next unless $how;
      my $what = $name . ($members =~ s/\s+//gr);
      next if $seen{"$how $what"}++;
      (my $shown = $file) =~ s{^\./}{src/};
      print "$shown:" . ($i + 1) . ": $how $what, which src/$owner{$name} alone writes\n";
      $status = 1;
    }
  }
}
print "record writers OK\n" unless $status;
exit $status;
EOF
