#!/bin/sh
# Runs 500 find_library calls over one directory of 3,000 entries in a
# script, and 50 calls for comparison.  The directory is listed once per
# run, so the 500 calls should take well under 0.5 s (a ratio below 1) and
# each further call only a few microseconds.
# Usage: bench/find-library.sh   (after make; uses bin/plimo)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
PLIMO=$TOP/bin/plimo
[ -x "$PLIMO" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

mkdir "$WORK/libs"
i=0
while [ $i -lt 3000 ]; do
  : >"$WORK/libs/libn$i.so"
  i=$((i + 1))
done

# A script of N calls, every tenth for a name that is not there.
script() {
  {
    echo "set(PLIMO_FIND_LIBRARY_PREFIXES lib)"
    echo "set(PLIMO_FIND_LIBRARY_SUFFIXES .so .a)"
    i=0
    while [ $i -lt "$1" ]; do
      if [ $((i % 10)) = 9 ]; then name=missing$i; else name=n$((i * 5)); fi
      echo "find_library(L$i $name PATHS $WORK/libs NO_DEFAULT_PATH)"
      i=$((i + 1))
    done
  } >"$WORK/calls$1.plimo"
}
# Seconds for one run of the script, the best of three.
run() {
  for k in 1 2 3; do
    start=$(date +%s.%N)
    (cd "$WORK" && "$PLIMO" -P "calls$1.plimo")
    end=$(date +%s.%N)
    echo "$start $end"
  done | awk 'NR == 1 || $2 - $1 < best { best = $2 - $1 }
              END { printf "%.4f", best }'
}
script 50
script 500
small=$(run 50)
large=$(run 500)
echo "$small $large" | awk '{
  printf "50 calls %.4f s, 500 calls %.4f s over 3000 entries\n", $1, $2
  printf "500 calls against the 0.5 s budget: %.2f\n", $2 / 0.5
  printf "time of one further call: %.1f us\n", ($2 - $1) / 450 * 1e6
}'
