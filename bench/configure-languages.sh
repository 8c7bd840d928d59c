#!/bin/sh
# Times the configure of a small C and C++ project: a fresh build tree (two
# compiler tests with trial builds), a second configure of the same tree
# (no tests), and, when meson is installed, "meson setup" of the same
# project.  The goal is a fresh configure at most 0.8 times meson setup.
# Usage: bench/configure-languages.sh [RUNS]   (after make; uses bin/plimo)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
PLIMO=$TOP/bin/plimo
RUNS=${1:-5}
[ -x "$PLIMO" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

mkdir "$WORK/src"
cat >"$WORK/src/PlimoLists.txt" <<'LISTS'
plimo_minimum_required(VERSION 2.8)
project(Bench C CXX)
add_library(util STATIC util.c)
add_executable(app app.cxx)
target_link_libraries(app util)
LISTS
cat >"$WORK/src/meson.build" <<'MESON'
project('bench', 'c', 'cpp')
util = static_library('util', 'util.c')
executable('app', 'app.cxx', link_with : util)
MESON
echo 'int util(void) { return 1; }' >"$WORK/src/util.c"
printf 'extern "C" int util(void);\nint main() { return util() - 1; }\n' \
  >"$WORK/src/app.cxx"

now() { date +%s.%N; }
# The smallest wall time of RUNS runs of the command, fresh tree each time
# when the first argument is "fresh".
best() {
  mode=$1; shift
  min=
  i=0
  while [ $i -lt "$RUNS" ]; do
    [ "$mode" = fresh ] && rm -rf "$WORK/build"
    mkdir -p "$WORK/build"
    t0=$(now)
    (cd "$WORK/build" && "$@" >"$WORK/log" 2>&1) ||
      { echo "failed: $*" >&2; cat "$WORK/log" >&2; exit 1; }
    t1=$(now)
    t=$(echo "$t0 $t1" | awk '{ printf "%.4f", $2 - $1 }')
    if [ -z "$min" ]; then
      min=$t
    else
      min=$(echo "$min $t" | awk '{ print ($2 < $1) ? $2 : $1 }')
    fi
    i=$((i + 1))
  done
  echo "$min"
}

fresh=$(best fresh "$PLIMO" "$WORK/src")
again=$(best again "$PLIMO" "$WORK/src")
echo "plimo fresh configure:  $fresh s (best of $RUNS)"
echo "plimo second configure: $again s"
echo "$fresh $again" | awk '{ printf "second over fresh: %.2f\n", $2 / $1 }'
if command -v meson >/dev/null 2>&1; then
  meson=$(best fresh sh -c "meson setup '$WORK/build/m' '$WORK/src'")
  echo "meson setup:            $meson s"
  echo "$fresh $meson" | awk '{ printf "plimo fresh over meson setup: %.2f (goal: at most 0.80)\n", $1 / $2 }'
else
  echo "meson is not installed: no comparison (apt-get install meson)"
fi
