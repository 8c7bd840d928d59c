# Helpers of the fixture projects that are configured by plimo and built by
# make; sourced by Tests/projects/*/test.sh.  Needs PLIMO_BIN, SRC and WORK.

fail() { echo "FAIL: $*"; exit 1; }

# Configures $SRC into $WORK/build, with the options given, and enters it;
# skips (77) while this build cannot write the project's rules.
project_configure() {
  project_configure_dir "$SRC" build "$@"
}

# project_configure_dir SOURCE NAME [OPTION...]: configures SOURCE into
# $WORK/NAME with the options and enters it; skips as above.
project_configure_dir() {
  _src=$1 _name=$2
  shift 2
  mkdir "$WORK/$_name" && cd "$WORK/$_name" || exit 1
  if ! "$PLIMO_BIN/plimo" "$@" "$_src" >configure.log 2>&1; then
    if grep -q 'not available' configure.log; then
      echo "SKIP: needs a command this build does not have yet"
      exit 77
    fi
    fail "configure: $(cat configure.log)"
  fi
}

# Runs make with the arguments; fails with its output.  make.raw holds the
# output, make.log the same without the lines of the recursive calls
# announcing their directory.
project_make() {
  make "$@" >make.raw 2>&1 || fail "make $*: $(cat make.raw)"
  without_directory_lines make.raw >make.log
}

# The file without the "Entering directory" and "Leaving directory" lines.
without_directory_lines() {
  sed "/^make\[[0-9]*\]: \(Entering\|Leaving\) directory '.*'\$/d" "$1"
}
