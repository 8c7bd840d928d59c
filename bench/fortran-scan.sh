#!/bin/sh
# Scans one Fortran source of 50,000 lines, 1,000 of them "use" lines, with
# plimo -E plimo_depends, and prints the time against the goal of 0.2 s
# (a ratio under 1 meets it).
# Usage: bench/fortran-scan.sh   (after make)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
P=$TOP/bin/plimo
[ -x "$P" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plimo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
S=$WORK/s
B=$WORK/b
T=$B/PlimoFiles/big.dir
mkdir -p "$S/mods" "$T"
# The used modules exist along the include path, so each gives a line.
(cd "$S/mods" && i=50 && while [ $i -le 50000 ]; do : >mod_$i.mod; i=$((i + 50)); done)
awk 'BEGIN {
  print "program big"
  for (i = 1; i <= 50000; i++) {
    if (i % 50 == 0) printf "use mod_%d, only: f_%d ! a comment\n", i, i
    else if (i % 50 == 49) printf "  x(%d) = z\n", i
    else printf "  x(%d) = y * %d.0e0 + '\''text, %d'\'' // z & ! go on\n", i, i, i
  }
}' >"$S/big.f90"
{ echo 'SET(PLIMO_DEPENDS_LANGUAGES "Fortran")'
  echo "SET(PLIMO_DEPENDS_CHECK_Fortran \"$S/big.f90\" \"$T/big.f90.o\")"; } >"$T/DependInfo.plimo"
{ echo "SET(PLIMO_RELATIVE_PATH_TOP_SOURCE \"$S\")"
  echo "SET(PLIMO_RELATIVE_PATH_TOP_BINARY \"$B\")"
  echo "SET(PLIMO_Fortran_INCLUDE_PATH \"$S/mods\")"; } >"$B/PlimoFiles/PlimoDirectoryInformation.plimo"
best=999
for i in 1 2 3; do
  rm -f "$T/depend.internal"
  start=$(date +%s.%N)
  (cd "$B" && "$P" -E plimo_depends "Unix Makefiles" "$S" "$S" "$B" "$B" \
    "$T/DependInfo.plimo" >/dev/null)
  end=$(date +%s.%N)
  t=$(echo "$start $end" | awk '{ printf "%.4f", $2 - $1 }')
  best=$(echo "$best $t" | awk '{ print ($2 < $1) ? $2 : $1 }')
done
uses=$(grep -c 'mods/mod_' "$T/depend.make" || true)
echo "$best $uses" | awk '{
  printf "scan of 50000 lines, 1000 use lines: %.4f s (%d module lines)\n", $1, $2
  printf "time over the goal of 0.2 s: %.2f\n", $1 / 0.2
}'
