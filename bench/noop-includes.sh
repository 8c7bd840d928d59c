#!/bin/sh
# The depend step of one program of N C sources whose includes are looked
# for along include folders: each source includes a header of the project
# in angle brackets and three system headers the scan does not find there
# (<stdio.h>, <stdlib.h>, <sys/types.h>), along two folders of the source
# and the top build folder, where the program is linked.  Counted by
# callgrind (instructions) and strace (status calls) for the step with
# nothing to do, after one touched source, and after a file was added to
# an include folder (every list then asks whether a name it did not find
# came), each beside the build in OLD when given, with the ratios.
# Usage: bench/noop-includes.sh [N]   (after make; default 1000)
# BIN=dir takes the programs of another build; OLD=dir counts the programs
# of an earlier build beside them, as "old".
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$TOP/bin}
N=${1:-1000}
for b in "$BIN" ${OLD:+"$OLD"}; do
  [ -x "$b/plimo" ] || { echo "no plimo in $b: make -j8" >&2; exit 2; }
done
for tool in gcc make valgrind; do
  command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL
. "$TOP/bench/counting.sh"

S=$WORK/src
mkdir -p "$S/inc" "$S/api/proj"
echo '#define VALUE(n) ((n) % 7)' >"$S/api/proj/common.h"
awk -v n="$N" -v dir="$S" 'BEGIN {
  m = dir "/main.c"
  print "#include <stdio.h>" >m
  for (i = 1; i <= n; i++) {
    f = sprintf("%s/f%04d.c", dir, i)
    printf "#include <proj/common.h>\n#include <stdio.h>\n#include <stdlib.h>\n#include <sys/types.h>\nint f%04d(void) { return VALUE(%d); }\n", i, i >f
    close(f)
    printf "int f%04d(void);\n", i >m
  }
  print "int main(void)\n{\n  int sum = 0;" >m
  for (i = 1; i <= n; i++) printf "  sum += f%04d();\n", i >m
  print "  printf(\"%d\\n\", sum);\n  return 0;\n}" >m
}'
{
  echo 'plimo_minimum_required(VERSION 2.8)'
  echo 'project(Includes C)'
  echo 'include_directories(inc api ${PLIMO_CURRENT_BINARY_DIR})'
  echo "add_executable(app main.c $(cd "$S" && ls f*.c | tr '\n' ' '))"
} >"$S/PlimoLists.txt"
TOUCHED=$S/$(printf 'f%04d.c' $(((N + 1) / 2)))

# stats DIR COMMAND...: the status calls of the command.
stats() {
  calls "$@" >"$WORK/calls.txt"
  cut -d' ' -f2 "$WORK/calls.txt"
}

PEERS=new
[ -n "$OLD" ] && PEERS="new old"
for p in $PEERS; do
  b=$BIN
  [ $p = old ] && b=$OLD
  d=$WORK/$p
  mkdir "$d"
  quiet "$d" "$b/plimo" "$S"
  quiet "$d" make -j8
  quiet "$d" make
  depend_step "$d"
  eval "set -- $STEP"
  count "$d" "$b/plimo" "$@" >"$WORK/$p.step"
  stats "$d" "$b/plimo" "$@" >"$WORK/$p.stats"
  sleep 1
  touch "$TOUCHED"
  count "$d" "$b/plimo" "$@" >"$WORK/$p.touched"
  quiet "$d" make
  # A file added to the top build folder, an include folder, as a link
  # or a configured header would add one.
  sleep 1
  : >"$d/added.txt"
  count "$d" "$b/plimo" "$@" >"$WORK/$p.folder"
  stats "$d" "$b/plimo" "$@" >"$WORK/$p.folderstats"
done

echo "$N sources + main, each including <proj/common.h> and three system headers along three folders"
printf '%-6s %14s %14s %8s %14s %8s %10s %10s\n' "" "depend step" "one touched" ratio \
  "folder changed" ratio "stats" "stats chg"
for p in $PEERS; do
  echo "$(cat "$WORK/$p.step") $(cat "$WORK/$p.touched") $(cat "$WORK/$p.folder") $(cat "$WORK/$p.stats") $(cat "$WORK/$p.folderstats")" |
    awk -v p=$p '{ printf "%-6s %14.0f %14.0f %8.2f %14.0f %8.2f %10s %10s\n", p, $1, $2, $2 / $1, $3, $3 / $1, $4, $5 }'
done
if [ -n "$OLD" ]; then
  echo "$(cat "$WORK/new.step") $(cat "$WORK/old.step")" |
    awk '{ printf "new / old, the depend step with nothing to do: %.3f\n", $1 / $2 }'
fi
