# Functions of the end-to-end test runner; sourced by Tests/run-tests.
# Needs TESTS, BINDIR and RESULTS in the environment.

# Runs one end-to-end case; writes RESULTS/<n>.{pass,fail,skip}.
run_case() {
  case_path=$1
  id=$(echo "$case_path" | sed "s|^$TESTS/||; s|/|_|g")
  work=$(mktemp -d "${TMPDIR:-/tmp}/plimo-case.XXXXXX")
  src=$(dirname "$case_path")
  log=$RESULTS/$id.log
  case "$case_path" in
    *.plimo) run_script "$case_path" "$src" "$work" >"$log" 2>&1; rc=$? ;;
    *)       run_shell "$case_path" "$src" "$work" >"$log" 2>&1; rc=$? ;;
  esac
  case $rc in
    0)  mv "$log" "$RESULTS/$id.pass" ;;
    77) mv "$log" "$RESULTS/$id.skip" ;;
    *)  mv "$log" "$RESULTS/$id.fail" ;;
  esac
  rm -rf "$work"
}

# Replaces the case and working directories in a file by <SRC> and <WORK>.
normalise() {
  sed -e "s|$3|<WORK>|g" -e "s|$2|<SRC>|g" "$1"
}

run_script() {
  script=$1 src=$2 work=$3
  base=${script%.plimo}
  if [ ! -x "$BINDIR/plimo" ]; then
    echo "SKIP: $BINDIR/plimo is not built"; return 77
  fi
  (cd "$work" && "$BINDIR/plimo" -P "$script" >"$work/.stdout" 2>"$work/.stderr")
  rc=$?
  want_rc=0
  [ -f "$base.rc" ] && want_rc=$(cat "$base.rc")
  status=0
  for stream in out err; do
    want=$base.$stream
    got=$work/.std$stream
    normalise "$got" "$src" "$work" >"$work/.norm"
    if [ -f "$want" ]; then
      diff -u "$want" "$work/.norm" >"$work/.diff" || { echo "standard $stream differs:"; cat "$work/.diff"; status=1; }
    elif [ -s "$work/.norm" ]; then
      echo "unexpected standard $stream:"; cat "$work/.norm"; status=1
    fi
  done
  if [ "$rc" != "$want_rc" ]; then
    echo "exit status $rc, expected $want_rc"; status=1
  fi
  return $status
}

# The cases run make themselves: nothing of the make running the tests
# reaches them.
run_shell() {
  (cd "$3" && unset MAKEFLAGS MFLAGS MAKELEVEL &&
    PLIMO_BIN=$BINDIR SRC=$2 WORK=$3 sh "$1")
}
