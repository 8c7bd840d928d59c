#!/bin/sh
# Times vardo's build step scanning its build output for errors and
# warnings: one link line of 10 KB and one of 48 KB, and a log of N and of
# 2N ordinary lines.  Each time is the step's time less that of an empty
# log.  A scan linear in the length of its input gives ratios near 4.8 for
# the two lines and near 2 for the two logs.
# Usage: bench/regex-scan.sh [N] [BINDIR]   (after make; N defaults to 20000)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
N=${1:-20000}
BIN=${2:-$TOP/bin}
VARDO=$BIN/vardo
[ -x "$VARDO" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# A link line of about the given number of bytes.
link_line() {
  awk -v n="$1" 'BEGIN {
    s = "/usr/bin/c++ -O2 -g -o app"
    for (i = 0; length(s) < n; i++) s = s " PlimoFiles/app.dir/src/module_" i ".cxx.o"
    print s
  }'
}
# n lines of a build: compile lines, a warning and an error now and then.
build_log() {
  awk -v n="$1" 'BEGIN {
    for (i = 1; i <= n; i++) {
      if (i % 100 == 0) printf "src/f%d.c:%d: warning: unused variable x\n", i, i
      else if (i % 500 == 0) printf "src/f%d.c:%d: error: expected ;\n", i, i
      else printf "[ %d%%] Building C object PlimoFiles/app.dir/src/f%d.c.o\n", i % 100, i
    }
  }'
}

: >"$WORK/empty.log"
link_line 10240 >"$WORK/line10k.log"
link_line 49152 >"$WORK/line48k.log"
build_log "$N" >"$WORK/logN.log"
build_log $((2 * N)) >"$WORK/log2N.log"

now() { date +%s.%N; }
# The best wall time of three build steps whose build prints the log.
step() {
  mkdir -p "$WORK/b"
  printf 'SourceDirectory: %s\nBuildDirectory: %s\nMakeCommand: cat %s\n' \
    "$WORK/b" "$WORK/b" "$WORK/$1.log" >"$WORK/b/VardoConfiguration.ini"
  min=999999
  for i in 1 2 3; do
    t0=$(now)
    (cd "$WORK/b" && "$VARDO" -D ExperimentalBuild >/dev/null 2>&1) || true
    t1=$(now)
    min=$(echo "$t0 $t1 $min" | awk '{ t = $2 - $1; printf "%.4f", t < $3 ? t : $3 }')
  done
  echo "$min"
}

base=$(step empty)
l10=$(step line10k)
l48=$(step line48k)
n1=$(step logN)
n2=$(step log2N)
echo "$base $l10 $l48 $n1 $n2 $N" | awk '{
  b = $1; l10 = $2 - b; l48 = $3 - b; n1 = $4 - b; n2 = $5 - b
  if (l10 < 0.001) l10 = 0.001
  if (n1 < 0.001) n1 = 0.001
  printf "empty log (subtracted below): %.4f s\n", b
  printf "10 KB line: %.4f s   48 KB line: %.4f s   ratio %.2f (linear 4.8)\n", l10, l48, l48 / l10
  printf "%d lines: %.4f s   %d lines: %.4f s   ratio %.2f (linear 2)\n", $6, n1, 2 * $6, n2, n2 / n1
}'
