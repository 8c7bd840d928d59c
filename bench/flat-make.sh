#!/bin/sh
# One executable of 1000 C sources and a main, built three ways: plimo's
# Makefiles, a hand-written flat Makefile of the same sources, compiler and
# flags, and meson + ninja.  Prints the times side by side and the ratios.
# Usage: bench/flat-make.sh [sources]   (after make; needs meson and ninja)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
PLIMO=$TOP/bin/plimo
N=${1:-1000}
JOBS=8
[ -x "$PLIMO" ] || { echo "build plimo first: make -j8" >&2; exit 2; }
for tool in gcc make meson ninja; do
  command -v $tool >/dev/null || { echo "needs $tool (scripts/install-deps)" >&2; exit 2; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL

# The sources: each includes one local header; main calls them all.
S=$WORK/src
mkdir "$S"
echo '#define VALUE(n) ((n) % 7)' >"$S/common.h"
i=1
while [ $i -le $N ]; do
  name=$(printf 'f%04d' $i)
  printf '#include "common.h"\nint %s(void) { return VALUE(%d); }\n' $name $i \
    >"$S/$name.c"
  i=$((i + 1))
done
{
  echo '#include <stdio.h>'
  i=1
  while [ $i -le $N ]; do printf 'int f%04d(void);\n' $i; i=$((i + 1)); done
  echo 'int main(void)'
  echo '{'
  echo '  int sum = 0;'
  i=1
  while [ $i -le $N ]; do printf '  sum += f%04d();\n' $i; i=$((i + 1)); done
  printf '%s\n' '  printf("%d\n", sum);'
  echo '  return 0;'
  echo '}'
} >"$S/main.c"
SOURCES=$(cd "$S" && ls f*.c | tr '\n' ' ')

{
  echo 'plimo_minimum_required(VERSION 2.8)'
  echo 'project(Flat C)'
  echo "add_executable(app main.c $SOURCES)"
} >"$S/PlimoLists.txt"

{
  echo "project('flat', 'c')"
  printf "executable('app', 'main.c'"
  for f in $SOURCES; do printf ", '%s'" $f; done
  echo ")"
} >"$S/meson.build"

# The flat Makefile compiles with the compiler and flags plimo found.
mkdir "$WORK/flat"
{
  echo "CC = $(command -v gcc)"
  echo "SRC = $S"
  printf 'OBJS = obj/main.o'
  for f in $SOURCES; do printf ' obj/%s' "${f%.c}.o"; done
  echo
  echo 'app: $(OBJS)'
  printf '\t$(CC) $(OBJS) -o app -rdynamic\n'
  echo 'obj/%.o: $(SRC)/%.c $(SRC)/common.h | obj'
  printf '\t$(CC) -o $@ -c $<\n'
  echo 'obj:'
  printf '\tmkdir -p obj\n'
} >"$WORK/flat/Makefile"

now() { date +%s.%N; }
# elapsed COMMAND...: runs the command quietly, prints its seconds.
elapsed() {
  _t0=$(now)
  "$@" >"$WORK/last.log" 2>&1 || { cat "$WORK/last.log" >&2; exit 1; }
  _t1=$(now)
  echo "$_t0 $_t1" | awk '{ printf "%.4f", $2 - $1 }'
}
# best N PREPARE COMMAND...: the shortest of N runs of the command, each
# after an untimed run of PREPARE (":" for none).
best() {
  _n=$1 _prep=$2
  shift 2
  _best=1e9
  while [ $_n -gt 0 ]; do
    $_prep >"$WORK/prep.log" 2>&1 || { cat "$WORK/prep.log" >&2; exit 1; }
    _t=$(elapsed "$@")
    _best=$(echo "$_best $_t" | awk '{ print ($2 < $1) ? $2 : $1 }')
    _n=$((_n - 1))
  done
  echo "$_best"
}

P=$WORK/plimo
M=$WORK/meson
mkdir "$P"
configure_plimo() { rm -rf "$P" && mkdir "$P" && cd "$P" && "$PLIMO" "$S"; }
configure_meson() { rm -rf "$M" && meson setup --buildtype=plain "$M" "$S"; }
plimo_cfg=$(best 3 : configure_plimo)
meson_cfg=$(best 3 : configure_meson)

# Full builds from clean trees; the cleaning is not timed.
clean_plimo() { cd "$P" && make clean; }
clean_flat() { cd "$WORK/flat" && rm -rf obj app; }
clean_ninja() { cd "$M" && ninja -t clean; }
full_plimo() { cd "$P" && make -j$JOBS; }
full_flat() { cd "$WORK/flat" && make -j$JOBS; }
full_ninja() { cd "$M" && ninja -j$JOBS; }
# Warm the compiler and the file cache, then alternate the builds.
elapsed full_plimo >/dev/null
plimo_full=$(best 3 clean_plimo full_plimo)
flat_full=$(best 3 clean_flat full_flat)
ninja_full=$(best 3 clean_ninja full_ninja)
[ "$("$P/app")" = "$("$WORK/flat/app")" ] || { echo "the programs differ" >&2; exit 1; }

noop_plimo() { cd "$P" && make; }
noop_flat() { cd "$WORK/flat" && make; }
noop_ninja() { cd "$M" && ninja; }
plimo_noop=$(best 5 : noop_plimo)
flat_noop=$(best 5 : noop_flat)
ninja_noop=$(best 5 : noop_ninja)

echo "$N sources + main, make -j$JOBS; seconds, best of several runs"
printf '%-22s %10s %10s %10s\n' "" plimo flat meson
printf '%-22s %10s %10s %10s\n' "configure+generate" $plimo_cfg - $meson_cfg
printf '%-22s %10s %10s %10s\n' "full build" $plimo_full $flat_full $ninja_full
printf '%-22s %10s %10s %10s\n' "no-op build" $plimo_noop $flat_noop $ninja_noop
echo "$plimo_cfg $meson_cfg $plimo_full $flat_full $ninja_full $plimo_noop $flat_noop $ninja_noop" |
  awk '{
    printf "configure+generate, plimo / meson setup: %.2f (goal at most 0.80)\n", $1 / $2
    printf "full build, plimo / flat Makefile:       %.2f (goal at most 1.05)\n", $3 / $4
    printf "no-op build, plimo / flat Makefile:      %.2f (goal at most 2.00)\n", $6 / $7
    printf "full build, plimo / ninja:               %.2f\n", $3 / $5
    printf "no-op build, plimo / ninja:              %.2f\n", $6 / $8
  }'
