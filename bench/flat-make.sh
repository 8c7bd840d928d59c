#!/bin/sh
# One executable of 1000 C sources and a main, built by plimo's Makefiles
# and by a hand-written flat Makefile of the same sources, compiler and
# flags (and by meson + ninja when installed).  Each round times, for each
# build in turn, a full build from a clean tree, a build with nothing to do
# and a rebuild after one source was touched; the table gives the medians
# and the ratios to the flat Makefile.
# Usage: bench/flat-make.sh [rounds] [sources]   (after make; default 7 1000)
# BIN=dir takes the programs of another build; OLD=dir times the programs of
# an earlier build beside them, interleaved, as "old".
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$TOP/bin}
ROUNDS=${1:-7}
N=${2:-1000}
JOBS=${JOBS:-6}
for b in "$BIN" ${OLD:+"$OLD"}; do
  [ -x "$b/plimo" ] || { echo "no plimo in $b: make -j8" >&2; exit 2; }
done
for tool in gcc make; do
  command -v $tool >/dev/null || { echo "needs $tool (scripts/install-deps)" >&2; exit 2; }
done
have_ninja=
command -v meson >/dev/null 2>&1 && command -v ninja >/dev/null 2>&1 && have_ninja=1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL

# The sources: each includes one local header; main calls them all.
S=$WORK/src
mkdir "$S"
echo '#define VALUE(n) ((n) % 7)' >"$S/common.h"
awk -v n="$N" -v dir="$S" 'BEGIN {
  m = dir "/main.c"
  print "#include <stdio.h>" >m
  for (i = 1; i <= n; i++) {
    f = sprintf("%s/f%04d.c", dir, i)
    printf "#include \"common.h\"\nint f%04d(void) { return VALUE(%d); }\n", i, i >f
    close(f)
    printf "int f%04d(void);\n", i >m
  }
  print "int main(void)\n{\n  int sum = 0;" >m
  for (i = 1; i <= n; i++) printf "  sum += f%04d();\n", i >m
  print "  printf(\"%d\\n\", sum);\n  return 0;\n}" >m
}'
SOURCES=$(cd "$S" && ls f*.c | tr '\n' ' ')
TOUCHED=$S/$(printf 'f%04d.c' $(((N + 1) / 2)))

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

# The flat Makefile compiles with the compiler and flags plimo uses.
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

PEERS="new flat"
mkdir "$WORK/new"
(cd "$WORK/new" && "$BIN/plimo" "$S" >/dev/null)
if [ -n "$OLD" ]; then
  PEERS="new old flat"
  mkdir "$WORK/old"
  (cd "$WORK/old" && "$OLD/plimo" "$S" >/dev/null)
fi
if [ -n "$have_ninja" ]; then
  PEERS="$PEERS ninja"
  meson setup --buildtype=plain "$WORK/ninja" "$S" >/dev/null
fi

now() { date +%s.%N; }
# timed NAME DIR COMMAND...: runs the command in DIR quietly and appends its
# seconds to $WORK/NAME.times.
timed() {
  _name=$1 _dir=$2
  shift 2
  _t0=$(now)
  (cd "$_dir" && "$@" >"$WORK/last.log" 2>&1) ||
    { echo "failed: $*" >&2; cat "$WORK/last.log" >&2; exit 1; }
  _t1=$(now)
  echo "$_t0 $_t1" | awk '{ printf "%.4f\n", $2 - $1 }' >>"$WORK/$_name.times"
}
median() {
  sort -n "$WORK/$1.times" | awk '{ t[NR] = $1 }
    END { printf "%.4f", (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}
build() {
  case $1 in
    ninja) ninja -j$JOBS ;;
    *) make -j$JOBS ;;
  esac
}
clean() {
  case $1 in
    ninja) ninja -t clean ;;
    flat) rm -rf obj app ;;
    *) make clean ;;
  esac
}

# Warm the compiler and the file cache once.
for p in $PEERS; do (cd "$WORK/$p" && build $p >/dev/null 2>&1); done
r=0
while [ $r -lt "$ROUNDS" ]; do
  for p in $PEERS; do
    (cd "$WORK/$p" && clean $p >/dev/null 2>&1)
    sync
    timed $p.full "$WORK/$p" build $p
    timed $p.noop "$WORK/$p" build $p
    sleep 1
    touch "$TOUCHED"
    timed $p.one "$WORK/$p" build $p
  done
  r=$((r + 1))
done
for p in $PEERS; do
  [ "$("$WORK/$p/app")" = "$("$WORK/flat/app")" ] || { echo "the programs differ" >&2; exit 1; }
done

echo "$N sources + main, make -j$JOBS; seconds, medians of $ROUNDS rounds"
printf '%-18s' ""
for p in $PEERS; do printf ' %10s' $p; done
echo
for m in full noop one; do
  case $m in
    full) label="full build" ;;
    noop) label="no-op build" ;;
    one) label="one file touched" ;;
  esac
  printf '%-18s' "$label"
  for p in $PEERS; do printf ' %10s' "$(median $p.$m)"; done
  echo
done
for p in $PEERS; do
  [ $p = flat ] && continue
  echo "$(median $p.full) $(median flat.full) $(median $p.noop) $(median flat.noop) $(median $p.one) $(median flat.one)" |
    awk -v p=$p '{
      printf "%-6s / flat: full %.2f (goal 1.10), no-op %.2f (goal 2.00), one file %.2f (goal 1.30)\n",
        p, $1 / $2, $3 / $4, $5 / $6
    }'
done
