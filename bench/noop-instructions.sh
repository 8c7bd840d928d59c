#!/bin/sh
# The instructions of a no-op make of one executable of N C sources,
# counted by callgrind, which no other load on the machine moves: the build
# pass (make over the target's build.make) and the whole no-op (make and
# every program it starts), at a small and a large N, and how much each
# grows.  The goal is a no-op linear in the sources: at most 4.4 times the
# instructions for 4 times the sources.
# Usage: bench/noop-instructions.sh [small large]   (after make; default
# 4000 16000).  BIN=dir takes the programs of another build; OLD=dir counts
# the programs of an earlier build beside them, as "old".
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$TOP/bin}
SMALL=${1:-4000}
LARGE=${2:-16000}
JOBS=${JOBS:-8}
for b in "$BIN" ${OLD:+"$OLD"}; do
  [ -x "$b/plimo" ] || { echo "no plimo in $b: make -j8" >&2; exit 2; }
done
for tool in gcc make valgrind; do
  command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL

. "$TOP/bench/one-target.sh"
. "$TOP/bench/counting.sh"

PEERS=new
[ -n "$OLD" ] && PEERS="new old"
for n in "$SMALL" "$LARGE"; do
  one_target "$WORK/src$n" "$n"
  for p in $PEERS; do
    b=$BIN
    [ $p = old ] && b=$OLD
    d=$WORK/$p$n
    mkdir "$d"
    (cd "$d" && "$b/plimo" "$WORK/src$n" >/dev/null && make -j$JOBS >/dev/null) ||
      { echo "the build of $n sources failed" >&2; exit 1; }
    # A first no-op settles what the first build leaves to do.
    (cd "$d" && make >/dev/null)
    count "$d" make -f PlimoFiles/app.dir/build.make PlimoFiles/app.dir/build \
      >"$WORK/$p$n.pass"
    count "$d" make >"$WORK/$p$n.noop"
    rm -rf "$d"
  done
done

printf '%-5s %-14s %14s %14s %8s\n' "" "instructions" "$SMALL" "$LARGE" growth
for p in $PEERS; do
  for m in pass noop; do
    case $m in
      pass) label="build pass" ;;
      noop) label="whole no-op" ;;
    esac
    echo "$(cat "$WORK/$p$SMALL.$m") $(cat "$WORK/$p$LARGE.$m")" |
      awk -v p=$p -v l="$label" -v f=$((LARGE / SMALL)) '{
        printf "%-5s %-14s %14.0f %14.0f %7.2fx (goal %.1fx)\n", p, l, $1, $2, $2 / $1, f * 1.1
      }'
  done
done
