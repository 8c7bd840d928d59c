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
. "$TOP/bench/flat-project.sh"
S=$WORK/src
flat_project "$S" "$N"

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
      printf "%-6s / flat:  full %.2f (goal 1.10), no-op %.2f, one file %.2f (goal 1.10)\n",
        p, $1 / $2, $3 / $4, $5 / $6
    }'
done
if [ -n "$have_ninja" ]; then
  for p in $PEERS; do
    case $p in flat | ninja) continue ;; esac
    echo "$(median $p.noop) $(median ninja.noop) $(median $p.one) $(median ninja.one)" |
      awk -v p=$p '{
        printf "%-6s / ninja: no-op %.2f (goal 2.00), one file %.2f (goal 1.20)\n",
          p, $1 / $2, $3 / $4
      }'
  done
fi
