#!/bin/sh
# No-op build of one executable of N C sources: plimo's Makefiles against
# meson + ninja.  For each N it generates the project, builds it once with
# each, times a build with nothing to do (best of a few runs) and prints
# the seconds of both and their ratio.  The goal is a no-op make that grows
# linearly with N: at most 1.6 s at 16000 sources.
# Usage: bench/noop-make.sh [N...]   (after make; default 250 1000 4000 16000)
# BIN=dir takes the programs of another build; OLD=dir times the programs of
# an earlier build beside them, interleaved, as "old".
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$TOP/bin}
JOBS=8
for b in "$BIN" ${OLD:+"$OLD"}; do
  [ -x "$b/plimo" ] || { echo "no plimo in $b: make -j8" >&2; exit 2; }
done
for tool in gcc make meson ninja; do
  command -v $tool >/dev/null || { echo "needs $tool (scripts/install-deps)" >&2; exit 2; }
done
[ $# -gt 0 ] || set -- 250 1000 4000 16000
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL

now() { date +%s.%N; }
# elapsed DIR COMMAND...: runs the command in DIR quietly, prints its seconds.
elapsed() {
  _dir=$1
  shift
  _t0=$(now)
  (cd "$_dir" && "$@") >"$WORK/last.log" 2>&1 || { cat "$WORK/last.log" >&2; exit 1; }
  _t1=$(now)
  echo "$_t0 $_t1" | awk '{ printf "%.3f", $2 - $1 }'
}
# best DIR COMMAND...: the shortest of three runs; one run when it takes
# longer than 20 seconds.
best() {
  _best=$(elapsed "$@")
  for _run in 2 3; do
    if echo "$_best" | awk '{ exit !($1 > 20) }'; then
      break
    fi
    _t=$(elapsed "$@")
    _best=$(echo "$_best $_t" | awk '{ print ($2 < $1) ? $2 : $1 }')
  done
  echo "$_best"
}

# least SECONDS...: the shortest.
least() { echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -n | head -n 1; }

. "$TOP/bench/one-target.sh"
# project N: the sources of one program of N sources in $WORK/src.
project() {
  rm -rf "$WORK/src" "$WORK/plimo" "$WORK/old" "$WORK/meson"
  one_target "$WORK/src" "$1"
}

if [ -n "$OLD" ]; then
  printf '%8s %12s %12s %12s %8s %8s\n' sources "plimo make" "old make" ninja ratio "new/old"
else
  printf '%8s %12s %12s %8s\n' sources "plimo make" ninja ratio
fi
for n in "$@"; do
  project "$n"
  for p in plimo ${OLD:+old}; do
    b=$BIN
    [ $p = old ] && b=$OLD
    mkdir "$WORK/$p"
    elapsed "$WORK/$p" "$b/plimo" "$WORK/src" >/dev/null
    elapsed "$WORK/$p" make -j$JOBS >/dev/null
  done
  meson setup --buildtype=plain "$WORK/meson" "$WORK/src" >"$WORK/last.log" 2>&1 ||
    { cat "$WORK/last.log" >&2; exit 1; }
  elapsed "$WORK/meson" ninja -j$JOBS >/dev/null
  if [ -n "$OLD" ]; then
    # Interleaved: new, old and ninja once each, three times over.
    plimo_noop= old_noop= ninja_noop=
    for _run in 1 2 3; do
      plimo_noop="$plimo_noop $(elapsed "$WORK/plimo" make)"
      old_noop="$old_noop $(elapsed "$WORK/old" make)"
      ninja_noop="$ninja_noop $(elapsed "$WORK/meson" ninja)"
    done
    echo "$n $(least $plimo_noop) $(least $old_noop) $(least $ninja_noop)" |
      awk '{ printf "%8d %12.3f %12.3f %12.3f %8.2f %8.2f\n", $1, $2, $3, $4, $2 / $4, $2 / $3 }'
  else
    plimo_noop=$(best "$WORK/plimo" make)
    ninja_noop=$(best "$WORK/meson" ninja)
    echo "$n $plimo_noop $ninja_noop" |
      awk '{ printf "%8d %12.3f %12.3f %8.2f\n", $1, $2, $3, $2 / $3 }'
  fi
done
