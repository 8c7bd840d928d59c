#!/bin/sh
# The no-op build of a small project shaped like zlib's (a static and a
# shared library of 15 sources and four small programs, six targets;
# bench/small-project.sh), by plimo's Makefiles and by a hand-written flat
# Makefile of the same build: the processes each starts (strace -f), the
# instructions of all of them (callgrind, when valgrind is there), and the
# wall time of interleaved rounds (python3 reads the clock), their medians
# and ratio.  The goals:
# at most 17 processes, and the wall time within 6 times the flat
# Makefile's.
# Usage: bench/small-noop.sh [pairs]   (after make; default 21)
# BIN=dir takes the programs of another build; OLD=dir times the programs
# of an earlier build beside them, in the same rounds, as "old".
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$TOP/bin}
PAIRS=${1:-21}
for b in "$BIN" ${OLD:+"$OLD"}; do
  [ -x "$b/plimo" ] || { echo "no plimo in $b: make -j8" >&2; exit 2; }
done
for tool in gcc make strace python3; do
  command -v $tool >/dev/null || { echo "needs $tool (scripts/install-deps)" >&2; exit 2; }
done
have_valgrind=
command -v valgrind >/dev/null 2>&1 && have_valgrind=1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL

. "$TOP/bench/small-project.sh"
small_project "$WORK/src" "$WORK/flat"

. "$TOP/bench/counting.sh"
# processes DIR: the programs the no-op make in DIR starts, itself too.
processes() {
  quiet "$1" strace -f -e trace=execve -o "$WORK/strace.txt" make
  grep -c 'execve(.*= 0$' "$WORK/strace.txt"
}
# instructions DIR: those of the no-op make in DIR and every program it starts.
instructions() {
  if [ -z "$have_valgrind" ]; then
    echo -
    return
  fi
  count "$1" make
}
# pairs ROUNDS DIR...: the median seconds of a no-op make in each DIR, one
# line each, timed in rounds that run each DIR in turn (every other round
# backwards); the clock is read in the timing process, which a no-op of a
# few milliseconds needs.
pairs() {
  python3 - "$@" <<'PY'
import statistics, subprocess, sys, time
rounds, dirs = int(sys.argv[1]), sys.argv[2:]
times = {d: [] for d in dirs}
for r in range(rounds):
    for d in (dirs if r % 2 == 0 else dirs[::-1]):
        t0 = time.perf_counter()
        if subprocess.run(["make"], cwd=d, stdout=subprocess.DEVNULL).returncode:
            sys.exit("make failed in " + d)
        times[d].append(time.perf_counter() - t0)
for d in dirs:
    print("%.5f" % statistics.median(times[d]))
PY
}

PEERS=new
[ -n "$OLD" ] && PEERS="new old"
for p in $PEERS; do
  b=$BIN
  [ $p = old ] && b=$OLD
  mkdir "$WORK/$p"
  quiet "$WORK/$p" "$b/plimo" "$WORK/src"
  quiet "$WORK/$p" make -j8
  # A first no-op settles what the first build leaves to do.
  quiet "$WORK/$p" make
done
quiet "$WORK/flat" make -j8
quiet "$WORK/flat" make
for p in $PEERS flat; do
  echo "$(processes "$WORK/$p") $(instructions "$WORK/$p")" >"$WORK/$p.counts"
done
dirs=
for p in $PEERS flat; do dirs="$dirs $WORK/$p"; done
# shellcheck disable=SC2086
pairs "$PAIRS" $dirs >"$WORK/medians"
i=0
for p in $PEERS flat; do
  i=$((i + 1))
  sed -n "${i}p" "$WORK/medians" >"$WORK/$p.median"
done
for p in $PEERS; do
  [ "$("$WORK/$p/examplesh")" = "$("$WORK/flat/examplesh")" ] ||
    { echo "the programs differ" >&2; exit 1; }
done

echo "no-op of six targets (two libraries of 15 sources, four programs); $PAIRS interleaved rounds"
printf '%-6s %10s %14s %12s %8s\n' "" processes instructions "wall (s)" "/ flat"
for p in $PEERS flat; do
  echo "$(cat "$WORK/$p.counts") $(cat "$WORK/$p.median") $(cat "$WORK/flat.median")" |
    awk -v p=$p '{ printf "%-6s %10s %14s %12.4f %8.2f\n", p, $1, $2, $3, $3 / $4 }'
done
echo "(goals: at most 17 processes, the wall time at most 6 times the flat Makefile's)"
