# Helpers of the tests of the scanned dependencies (Tests/projects/
# build-depends-*/test.sh), on top of project.sh.  Needs PLIMO_BIN, SRC and
# WORK.
. "$SRC/../../lib/project.sh"

# Sleeps between steps whose order the files' times must show: a clock
# tick is at most 10 ms.
tick() { sleep 0.05; }

# expect WHAT VALUE [PROGRAM]: the program (./prog) prints VALUE.
expect() {
  check "$1" "$2" "$("./${3:-prog}" 2>&1)"
}

# project_noop WHAT [ARG...]: make with the arguments passes and neither
# scans, builds nor links.
project_noop() {
  _what=$1
  shift
  project_make "$@"
  ! grep -q '^Scanning dependencies\|Building \|^Linking ' make.log ||
    fail "$_what: a second make does something: $(grep '^Scanning dependencies\|Building \|^Linking ' make.log | tr '\n' '|')"
}

# make_fails WHAT [ARG...]: make with the arguments fails.
make_fails() {
  _what=$1
  shift
  make "$@" >make.raw 2>&1 && fail "$_what: make passes: $(tail -n 5 make.raw)"
  without_directory_lines make.raw >make.log
}

# run_cases FUNCTION CASE...: runs FUNCTION CASE for each case in a
# subshell, in the empty folder $WORK/CASE, four at a time; prints what
# each printed, in order, and fails after the last case when any did.
run_cases() {
  _fn=$1
  shift
  _n=0
  for CASE; do
    { (mkdir "$WORK/$CASE" && cd "$WORK/$CASE" && "$_fn" "$CASE")
      echo $? >"$WORK/$CASE.rc"; } >"$WORK/$CASE.out" 2>&1 &
    _n=$((_n + 1))
    [ $((_n % 4)) = 0 ] && wait
  done
  wait
  _failed=
  for CASE; do
    cat "$WORK/$CASE.out"
    [ "$(cat "$WORK/$CASE.rc")" = 0 ] || _failed="$_failed $CASE"
  done
  CASE=
  [ -z "$_failed" ] || fail "failed cases:$_failed"
}

# Every failure names the case it is in.
fail() { echo "FAIL: ${CASE:+$CASE: }$*"; exit 1; }

# seconds_shim_build: builds $WORK/seconds.so, a library that cuts the
# nanoseconds off every time a program reads (a file system of whole
# seconds), and sets SHIM to it; returns 1 with the reason in SHIM_WHY
# where it cannot be used.
seconds_shim_build() {
  SHIM_WHY="the address sanitizer must come first among the libraries"
  ldd "$PLIMO_BIN/plimo" | grep -q libasan && return 1
  gcc -shared -fPIC -o "$WORK/seconds.so" "$SRC/../../lib/seconds-shim.c" -ldl \
    2>"$WORK/seconds.log" ||
    { SHIM_WHY="the library of whole seconds does not build: $(cat "$WORK/seconds.log")"; return 1; }
  SHIM=$WORK/seconds.so
  touch -d '2001-01-01 00:00:00.5' "$WORK/seconds.probe"
  LD_PRELOAD=$SHIM stat -c %y "$WORK/seconds.probe" |
    grep -q '^2001-01-01 00:00:00\.000000000 ' ||
    fail "the library does not cut the times: $(LD_PRELOAD=$SHIM stat -c %y "$WORK/seconds.probe")"
}

# seconds_shim: the same, skipping the test where it cannot be used.
seconds_shim() {
  seconds_shim_build || { echo "SKIP: $SHIM_WHY"; exit 77; }
}

# seconds_make [GOAL...]: make, every time read in whole seconds.
seconds_make() {
  LD_PRELOAD=$SHIM project_make "$@"
}

# Sleeps to the start of the next second, so that what follows within a
# few tenths lands in one second.
next_second() {
  _ns=$(date +%N)
  sleep "$(awk -v n="$_ns" 'BEGIN { printf "%.3f", (1e9 - n) / 1e9 + 0.01 }')"
}

# noop_noted WHAT [ARG...]: project_noop, a failure noted for noop_verdict
# so that the steps after it still run.
noop_noted() {
  (project_noop "$@") >>"$WORK/noop.failed"
}

# noop_verdict: fails after every failure noop_noted noted.
noop_verdict() {
  [ -s "$WORK/noop.failed" ] || return 0
  cat "$WORK/noop.failed"
  fail "one more make did something after the steps above"
}
