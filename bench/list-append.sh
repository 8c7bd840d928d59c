#!/bin/sh
# Times growing one variable by 50,000 and by 100,000 appends, with
# list(APPEND L x) and with set(v "${v}x"), less the time plimo takes to
# start, and prints each ratio of the two; appending in proportion to what
# is appended gives about 2 (the goal is at most 2.2).  Each run grows the
# variable from nothing five times, and the times are plimo's processor
# time (python3 reads it), so that a busy machine disturbs them less.
# When valgrind is installed the ratio of the instructions run, which no
# other load changes, follows for one growth of each size.
# Usage: bench/list-append.sh [BINDIR]   (after make)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${1:-$TOP/bin}
PLIMO=$BIN/plimo
[ -x "$PLIMO" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# The processor time, user and system, of one run of the command.
cputime() {
  python3 -c 'import os, sys
pid = os.posix_spawn(sys.argv[1], sys.argv[1:], os.environ)
r = os.wait4(pid, 0)[2]
print("%.4f" % (r.ru_utime + r.ru_stime))' "$@"
}
# The best processor time of five runs of plimo -P on a loop of n appends.
best() { # n append-call
  if [ "$1" = 0 ]; then
    : >"$WORK/loop.plimo"
  else
    printf 'foreach(r 1 2 3 4 5)\n  unset(L)\n  unset(v)\n  foreach(i RANGE 1 %s)\n    %s\n  endforeach()\nendforeach()\n' \
      "$1" "$2" >"$WORK/loop.plimo"
  fi
  min=999999
  for i in 1 2 3 4 5; do
    t=$(cputime "$PLIMO" -P "$WORK/loop.plimo")
    min=$(echo "$t $min" | awk '{ printf "%.4f", $1 < $2 ? $1 : $2 }')
  done
  echo "$min"
}

start=$(best 0)
echo "plimo start (subtracted below): $start s"
for call in 'list(APPEND L x)' 'set(v "${v}x")'; do
  a=$(best 50000 "$call")
  b=$(best 100000 "$call")
  echo "$start $a $b" | awk -v call="$call" '{
    a = $2 - $1; b = $3 - $1
    printf "%-18s 50000: %.4f s  100000: %.4f s  ratio %.2f\n", call, a, b, b / a
  }'
done

command -v valgrind >/dev/null 2>&1 || exit 0
# The instructions plimo runs for one growth by n appends.
instructions() { # n append-call
  printf 'foreach(i RANGE 1 %s)\n  %s\nendforeach()\n' "$1" "$2" >"$WORK/once.plimo"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$PLIMO" -P "$WORK/once.plimo" 2>&1 | sed -n 's/.*Collected : *//p'
}
for call in 'list(APPEND L x)' 'set(v "${v}x")'; do
  a=$(instructions 50000 "$call")
  b=$(instructions 100000 "$call")
  echo "$a $b" | awk -v call="$call" '{
    printf "%-18s instructions 50000: %d  100000: %d  ratio %.2f\n", call, $1, $2, $2 / $1
  }'
done
