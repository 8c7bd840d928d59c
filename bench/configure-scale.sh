#!/bin/sh
# Configures one executable of 4000 and of 16000 C sources: a fresh build
# tree (configure and generate) and a second run in the same tree (the
# re-configure), and "meson setup" of the same sources beside it.  Prints
# the medians and the ratios 16000 over 4000; work that grows linearly
# gives at most 4 (the fixed costs push it lower).  The goal is at most 4.4.
# Usage: bench/configure-scale.sh [ROUNDS]   (after make; uses bin/plimo,
# or the program PLIMO names)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-3}
. "$TOP/bench/timing.sh"

# tree N: the sources, a PlimoLists.txt and a meson.build in $WORK/sN.
tree() {
  mkdir "$WORK/s$1"
  (cd "$WORK/s$1" && awk -v n="$1" 'BEGIN {
    print "plimo_minimum_required(VERSION 2.8)" >"PlimoLists.txt"
    print "project(Big C)" >"PlimoLists.txt"
    printf "add_executable(big main.c" >"PlimoLists.txt"
    print "project('\''big'\'', '\''c'\'')" >"meson.build"
    printf "executable('\''big'\'', '\''main.c'\''" >"meson.build"
    print "int main(void) { return 0; }" >"main.c"
    for (i = 0; i < n; i++) {
      f = sprintf("s%05d.c", i)
      printf "int f%d(void) { return %d; }\n", i, i >f
      close(f)
      printf " %s", f >"PlimoLists.txt"
      printf ", '\''%s'\''", f >"meson.build"
    }
    print ")" >"PlimoLists.txt"
    print ")" >"meson.build"
  }')
}

tree 4000
tree 16000
# The rounds alternate the sizes and the tools, so that a change in the
# machine's load reaches all of them alike.
r=0
while [ $r -lt "$ROUNDS" ]; do
  for n in 4000 16000; do
    rm -rf "$WORK/b$n" && mkdir "$WORK/b$n"
    timed fresh$n "$WORK/b$n" "$PLIMO" "$WORK/s$n"
    timed again$n "$WORK/b$n" "$PLIMO" "$WORK/s$n"
    if [ -n "$have_meson" ]; then
      rm -rf "$WORK/m$n"
      timed meson$n "$WORK" meson setup "$WORK/m$n" "$WORK/s$n"
      timed mesonre$n "$WORK" meson setup --reconfigure "$WORK/m$n" "$WORK/s$n"
    fi
  done
  r=$((r + 1))
done

echo "one executable of N C sources; seconds, median of $ROUNDS rounds"
printf '%-30s %10s %10s %8s\n' "" 4000 16000 ratio
ratio_row "plimo configure" fresh4000 fresh16000
ratio_row "plimo re-configure" again4000 again16000
if [ -n "$have_meson" ]; then
  ratio_row "meson setup" meson4000 meson16000
  ratio_row "meson setup --reconfigure" mesonre4000 mesonre16000
else
  echo "meson is not installed: no comparison (apt-get install meson)"
fi
echo "goal: plimo ratios at most 4.40"
