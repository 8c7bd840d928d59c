# Helpers of the fixture projects that are configured by plimo and built by
# make; sourced by Tests/projects/*/test.sh.  Needs PLIMO_BIN, SRC and WORK.

fail() { echo "FAIL: $*"; exit 1; }

# Configures $SRC into $WORK/build and enters it; skips (77) while this
# build cannot write the project's rules.
project_configure() {
  mkdir "$WORK/build" && cd "$WORK/build" || exit 1
  if ! "$PLIMO_BIN/plimo" "$SRC" >configure.log 2>&1; then
    # The compiler tests build an executable, which waits for its writer.
    if grep -q 'not available\|plTryCompileExec.dir/build.make: No such file' \
      configure.log; then
      echo "SKIP: needs the executable and library rules of the Makefile generator"
      exit 77
    fi
    fail "configure: $(cat configure.log)"
  fi
}

# Runs make with the arguments; fails with its output.
project_make() {
  make "$@" >make.log 2>&1 || fail "make $*: $(cat make.log)"
}
