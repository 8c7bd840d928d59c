#!/bin/sh
# Configures a chain of 200 and of 400 C libraries, each linking the one
# before it, and an executable linking the last: a fresh build tree
# (configure and generate) of static libraries, the same of shared ones,
# and "meson setup" of the same chains beside them.  Prints the medians
# and the ratios 400 over 200.  Each library's link closure holds the
# chain before it, so some of the generated text grows with the square of
# the length (a ratio up to 4); the goal for the static chain is at most
# 2.2.
# Usage: bench/library-chain.sh [ROUNDS]   (after make; uses bin/plimo,
# or the program PLIMO names)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-3}
. "$TOP/bench/timing.sh"

# tree KIND N: the chain l0 ... lN-1 of KIND (STATIC or SHARED) libraries
# and app, as a PlimoLists.txt and a meson.build in $WORK/KIND-N.
tree() {
  mkdir "$WORK/$1-$2"
  (cd "$WORK/$1-$2" && awk -v kind="$1" -v n="$2" 'BEGIN {
    mkind = (kind == "STATIC") ? "static_library" : "shared_library"
    print "plimo_minimum_required(VERSION 2.8)" >"PlimoLists.txt"
    print "project(Chain C)" >"PlimoLists.txt"
    print "project('\''chain'\'', '\''c'\'')" >"meson.build"
    for (i = 0; i < n; i++) {
      f = sprintf("l%d.c", i)
      if (i == 0) printf "int f0(void) { return 0; }\n" >f
      else printf "int f%d(void);\nint f%d(void) { return f%d() + 1; }\n", i - 1, i, i - 1 >f
      close(f)
      printf "add_library(l%d %s l%d.c)\n", i, kind, i >"PlimoLists.txt"
      if (i == 0) printf "l0 = %s('\''l0'\'', '\''l0.c'\'')\n", mkind >"meson.build"
      else {
        printf "target_link_libraries(l%d l%d)\n", i, i - 1 >"PlimoLists.txt"
        printf "l%d = %s('\''l%d'\'', '\''l%d.c'\'', link_with : l%d)\n", i, mkind, i, i, i - 1 >"meson.build"
      }
    }
    printf "int f%d(void);\nint main(void) { return f%d() != %d; }\n", n - 1, n - 1, n - 1 >"main.c"
    print "add_executable(app main.c)" >"PlimoLists.txt"
    printf "target_link_libraries(app l%d)\n", n - 1 >"PlimoLists.txt"
    printf "executable('\''app'\'', '\''main.c'\'', link_with : l%d)\n", n - 1 >"meson.build"
  }')
}

for kind in STATIC SHARED; do
  tree $kind 200
  tree $kind 400
done
# The rounds alternate the chains and the tools, so that a change in the
# machine's load reaches all of them alike.
r=0
while [ $r -lt "$ROUNDS" ]; do
  for kind in STATIC SHARED; do
    for n in 200 400; do
      t=$kind-$n
      rm -rf "$WORK/b$t" && mkdir "$WORK/b$t"
      timed plimo$t "$WORK/b$t" "$PLIMO" "$WORK/$t"
      if [ -n "$have_meson" ]; then
        rm -rf "$WORK/m$t"
        timed meson$t "$WORK" meson setup "$WORK/m$t" "$WORK/$t"
      fi
    done
  done
  r=$((r + 1))
done

echo "a chain of N C libraries; seconds, median of $ROUNDS rounds"
printf '%-30s %10s %10s %8s\n' "" 200 400 ratio
ratio_row "plimo configure, static" plimoSTATIC-200 plimoSTATIC-400
ratio_row "plimo configure, shared" plimoSHARED-200 plimoSHARED-400
if [ -n "$have_meson" ]; then
  ratio_row "meson setup, static" mesonSTATIC-200 mesonSTATIC-400
  ratio_row "meson setup, shared" mesonSHARED-200 mesonSHARED-400
else
  echo "meson is not installed: no comparison (apt-get install meson)"
fi
echo "goal: plimo static ratio at most 2.20"
