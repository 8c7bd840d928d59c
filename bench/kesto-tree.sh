# Sourced by the kesto benchmarks after they set BIN: checks plimo and
# kesto there, makes the scratch directory WORK (removed at the end) and
# gives the helpers below.

P=$BIN/plimo
K=$BIN/kesto
[ -x "$P" ] && [ -x "$K" ] || { echo "build the programs first: make -j8" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kesto-bench.XXXXXX")
trap '[ -n "$KEEP" ] || rm -rf "$WORK"' EXIT INT TERM
unset MAKEFLAGS MFLAGS MAKELEVEL
S=$WORK/src
B=$WORK/build
mkdir -p "$S" "$B"

# kesto_project DIRS: a project of DIRS directories of 100 small files,
# each directory one install(FILES) rule, configured in $B.
kesto_project() {
  {
    echo 'plimo_minimum_required(VERSION 2.8)'
    echo 'project(Bench NONE)'
    d=0
    while [ $d -lt "$1" ]; do
      echo "file(GLOB files_$d \"\${PLIMO_SOURCE_DIR}/d$d/*\")"
      echo "install(FILES \${files_$d} DESTINATION share/bench/d$d)"
      d=$((d + 1))
    done
  } >"$S/PlimoLists.txt"
  (cd "$S" && awk -v dirs="$1" 'BEGIN {
    for (d = 0; d < dirs; d++) {
      system("mkdir d" d)
      for (f = 0; f < 100; f++) {
        name = "d" d "/file" f ".txt"
        printf "file %d of directory %d\n", f, d > name
        close(name)
      }
    }
  }')
  (cd "$B" && "$P" "$S" >/dev/null)
}

# kesto_config GENERATOR: writes $B/Kesto-GENERATOR.plimo, which packages
# the project with that generator as Bench-1.0.
kesto_config() {
  cat >"$B/Kesto-$1.plimo" <<CFG
set(KESTO_GENERATOR $1)
set(KESTO_PACKAGE_NAME Bench)
set(KESTO_PACKAGE_VERSION 1.0)
set(KESTO_PACKAGE_FILE_NAME Bench-1.0)
set(KESTO_PACKAGE_DIRECTORY "$B")
set(KESTO_PACKAGE_DESCRIPTION "A benchmark.")
set(KESTO_PACKAGE_CONTACT "Bench <bench@example.org>")
set(KESTO_INSTALL_PLIMO_PROJECTS "$B;Bench;ALL;/")
set(KESTO_PLIMO_GENERATOR "Unix Makefiles")
CFG
}

# timed FILE COMMAND-LINE: appends the wall-clock and processor time (user
# and system, children included) of the command line to FILE as "wall
# cpu", in milliseconds as bash's time keyword gives them.
timed() {
  out=$1
  shift
  bash -c 'TIMEFORMAT="%3R %3U %3S"; time sh -c "$1" >"$2" 2>&1' timed "$*" "$WORK/last.log" \
    2>"$WORK/time.txt" || { echo "failed: $*" >&2; cat "$WORK/last.log" >&2; exit 1; }
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$WORK/time.txt" >>"$out"
}

# median FILE COLUMN
median() {
  sort -n -k "$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

# interleaved ROUNDS STEP...: runs the steps ROUNDS times, in the order
# given in the even rounds and backwards in the odd ones.
interleaved() {
  _rounds=$1
  shift
  _forward=$*
  _backward=
  for _s in "$@"; do _backward="$_s $_backward"; done
  _i=0
  while [ $_i -lt "$_rounds" ]; do
    if [ $((_i % 2)) = 0 ]; then _order=$_forward; else _order=$_backward; fi
    for _s in $_order; do $_s; done
    _i=$((_i + 1))
  done
}
