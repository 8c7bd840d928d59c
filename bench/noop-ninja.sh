#!/bin/sh
# The no-op build and the depend step of one program of N C sources that
# each include one header, built by plimo's Makefiles, by ninja from a
# hand-written build.ninja (one build line per object, deps = gcc) and by
# meson + ninja, counted by callgrind (instructions of make or ninja and
# every program they start, which no other load on the machine moves) and
# by strace (processes and status calls, when strace is there).  It prints
# the whole no-op of each and its ratio to the hand-written ninja's, and
# the target's depend step
# ("plimo -E plimo_depends", the first command of its rule in Makefile2)
# with nothing to do and after one touched source, and their ratio.
# Usage: bench/noop-ninja.sh [N]   (after make; default 1000)
# BIN=dir takes the programs of another build; OLD=dir counts the programs
# of an earlier build beside them, as "old".
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$TOP/bin}
N=${1:-1000}
for b in "$BIN" ${OLD:+"$OLD"}; do
  [ -x "$b/plimo" ] || { echo "no plimo in $b: make -j8" >&2; exit 2; }
done
for tool in gcc make meson ninja valgrind; do
  command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL

. "$TOP/bench/flat-project.sh"
. "$TOP/bench/counting.sh"
flat_project "$WORK/src" "$N"
flat_ninja "$WORK/ninja" "$WORK/src"

PEERS=new
[ -n "$OLD" ] && PEERS="new old"
for p in $PEERS; do
  b=$BIN
  [ $p = old ] && b=$OLD
  d=$WORK/$p
  mkdir "$d"
  quiet "$d" "$b/plimo" "$WORK/src"
  quiet "$d" make -j8
  # A first no-op settles what the first build leaves to do.
  quiet "$d" make
  count "$d" make >"$WORK/$p.noop"
  calls "$d" make >"$WORK/$p.calls"
  depend_step "$d"
  eval "set -- $STEP"
  count "$d" "$b/plimo" "$@" >"$WORK/$p.step"
  # A touched source newer than the last scan, by a clock tick at least.
  sleep 1
  touch "$TOUCHED"
  count "$d" "$b/plimo" "$@" >"$WORK/$p.touched"
  quiet "$d" make
done
meson setup --buildtype=plain "$WORK/meson" "$WORK/src" >"$WORK/last.log" 2>&1 ||
  { cat "$WORK/last.log" >&2; exit 1; }
for p in ninja meson; do
  quiet "$WORK/$p" ninja -j8
  quiet "$WORK/$p" ninja
  count "$WORK/$p" ninja >"$WORK/$p.noop"
  calls "$WORK/$p" ninja >"$WORK/$p.calls"
done

echo "$N sources + main, each including one header; ninja: the hand-written build.ninja"
printf '%-6s %14s %10s %10s %14s %10s\n' "" "no-op instr." "/ ninja" "/ meson" "processes" "stats/src"
for p in $PEERS ninja meson; do
  echo "$(cat "$WORK/$p.noop") $(cat "$WORK/ninja.noop") $(cat "$WORK/meson.noop") $(cat "$WORK/$p.calls")" |
    awk -v p=$p -v n=$N '{
      stats = ($5 == "-") ? "-" : sprintf("%.2f", $5 / (n + 1))
      printf "%-6s %14.0f %10.2f %10.2f %14s %10s\n", p, $1, $1 / $2, $1 / $3, $4, stats
    }'
done
echo "(goal: plimo's no-op at most 1.8 times the hand-written ninja's instructions)"
printf '%-6s %14s %14s %10s\n' "" "depend step" "one touched" ratio
for p in $PEERS; do
  echo "$(cat "$WORK/$p.step") $(cat "$WORK/$p.touched")" |
    awk -v p=$p '{ printf "%-6s %14.0f %14.0f %10.2f\n", p, $1, $2, $2 / $1 }'
done
echo "(goal: the depend step after one touched source at most 1.5 times its no-op)"
