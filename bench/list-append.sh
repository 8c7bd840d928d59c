#!/bin/sh
# Times growing one variable by 50,000 and by 100,000 appends, with
# list(APPEND L x) and with set(v "${v}x"), and prints each ratio of the
# two; appending in proportion to what is appended gives about 2 (the goal
# is at most 2.2).
# Usage: bench/list-append.sh [BINDIR]   (after make)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${1:-$TOP/bin}
PLIMO=$BIN/plimo
[ -x "$PLIMO" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

now() { date +%s.%N; }
# The best wall time of three runs of plimo -P on a loop of n appends.
best() { # n append-call
  printf 'foreach(i RANGE 1 %s)\n  %s\nendforeach()\n' "$1" "$2" >"$WORK/loop.plimo"
  min=999999
  for i in 1 2 3; do
    t0=$(now)
    "$PLIMO" -P "$WORK/loop.plimo"
    t1=$(now)
    min=$(echo "$t0 $t1 $min" | awk '{ t = $2 - $1; printf "%.4f", t < $3 ? t : $3 }')
  done
  echo "$min"
}

for call in 'list(APPEND L x)' 'set(v "${v}x")'; do
  a=$(best 50000 "$call")
  b=$(best 100000 "$call")
  echo "$a $b" | awk -v call="$call" '{
    printf "%-18s 50000: %.4f s  100000: %.4f s  ratio %.2f\n", call, $1, $2, $2 / $1
  }'
done
