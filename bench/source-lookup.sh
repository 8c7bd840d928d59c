#!/bin/sh
# Configures one target of N sources in process, traces its sources, and
# compares the time per source at 1000 and at 4000 sources.  A ratio near 1 means the lookup of
# source records grows linearly; a quadratic lookup gives about 4.
# Usage: bench/source-lookup.sh   (after make; uses build/libplimo.a)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
LIB=$TOP/build/libplimo.a
[ -f "$LIB" ] || { echo "build the library first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

g++ -std=c++17 -O2 -I"$TOP/Source" -o "$WORK/SourceLookup" \
  "$TOP/bench/SourceLookup.cxx" "$LIB" \
  -larchive -lcurl -lexpat -lz -lformw -lncursesw -ldl -lutil

run() {
  rm -rf "$WORK/tree"
  mkdir "$WORK/tree"
  "$WORK/SourceLookup" "$1" "$WORK/tree" "$TOP"
}
small=$(run 1000)
large=$(run 4000)
echo "$small $large" | awk '{
  printf "configure: 1000 sources %.4f s, 4000 sources %.4f s\n", $1, $3
  printf "trace:     1000 sources %.4f s, 4000 sources %.4f s\n", $2, $4
  printf "configure time per source, 4000 over 1000: %.2f\n", ($3 / 4000) / ($1 / 1000)
  printf "trace time per source, 4000 over 1000: %.2f\n", ($4 / 4000) / ($2 / 1000)
}'
