# Helpers of the fixture projects that are configured by plimo and built by
# make; sourced by Tests/projects/*/test.sh.  Needs PLIMO_BIN, SRC and WORK.

fail() { echo "FAIL: $*"; exit 1; }

# check NAME EXPECTED ACTUAL: fails unless the two agree.
check() {
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# Configures $SRC into $WORK/build, with the options given, and enters it;
# fails when configuring fails.
project_configure() {
  project_configure_dir "$SRC" build "$@"
}

# project_configure_dir SOURCE NAME [OPTION...]: configures SOURCE into
# $WORK/NAME with the options and enters it; fails as above.
project_configure_dir() {
  _src=$1 _name=$2
  shift 2
  mkdir "$WORK/$_name" && cd "$WORK/$_name" || exit 1
  "$PLIMO_BIN/plimo" "$@" "$_src" >configure.log 2>&1 ||
    fail "configure: $(cat configure.log)"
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

# The names of the "-- Found <name>:" lines of configure.log, on one line.
found_names() {
  sed -n 's/^-- Found \([^:]*\):.*/\1/p' configure.log | tr '\n' ' ' | sed 's/ $//'
}

# check_absent FILE: what a search module leaves when its package is not
# there: each line "entry <name> <value>" of FILE must read
# <name>-NOTFOUND, each line "list <name> <value>" must have no value.
check_absent() {
  while read -r _kind _var _val; do
    case $_kind in
      entry) [ "$_val" = "$_var-NOTFOUND" ] ;;
      list) [ -z "$_val" ] ;;
    esac || fail "absent: $_var=$_val"
  done <<VALUES
$(grep '^\(entry\|list\) ' "$1")
VALUES
}

# wait_for_file FILE: waits until FILE is not empty, as a server writes its
# port there once it listens; fails after about 20 seconds.
wait_for_file() {
  _n=0
  while [ ! -s "$1" ]; do
    _n=$((_n + 1)); [ $_n -gt 400 ] && fail "$1 did not appear"; sleep 0.05
  done
}
