# Helpers of the kesto tests; sourced by Tests/shell/kesto-*.sh.
# Needs PLIMO_BIN, SRC and WORK.

K=$PLIMO_BIN/kesto
fail() { echo "FAIL: $*"; exit 1; }

# The project's own module directory.  Sets PLIMO_ROOT.
kesto_root() {
  PLIMO_ROOT=$(cd "$SRC/../.." && pwd)
  export PLIMO_ROOT
}

# Writes a configuration file $1 packaging the tree $2 (made when missing),
# then the lines given on standard input.
kesto_config() {
  {
    echo "set(KESTO_PACKAGE_NAME demo)"
    echo "set(KESTO_PACKAGE_VERSION 1.0)"
    echo "set(KESTO_PACKAGE_FILE_NAME demo-1.0)"
    echo "set(KESTO_PACKAGE_DIRECTORY \"$WORK/pkg\")"
    echo "set(KESTO_PACKAGE_DESCRIPTION \"A demo.\")"
    echo "set(KESTO_INSTALLED_DIRECTORIES \"$2;.\")"
    cat
  } >"$1"
}

# A small tree: bin/tool (executable), share/doc/readme.txt.
kesto_tree() {
  mkdir -p "$1/bin" "$1/share/doc"
  printf '#!/bin/sh\necho tool\n' >"$1/bin/tool"
  chmod 755 "$1/bin/tool"
  printf 'read me\n' >"$1/share/doc/readme.txt"
}

# Runs kesto with the arguments; standard output in out, error in err, the
# exit status in rc.
kesto_run() {
  "$K" "$@" >out 2>err
  rc=$?
}

# Replaces $WORK by <WORK> in a file.
kesto_norm() {
  sed "s|$WORK|<WORK>|g" "$1"
}

# kesto_ended_short CASE COMMAND DIR KEPT: the last run (status in rc,
# standard error in err) ended for want of memory, naming COMMAND (the
# program's path and its arguments), and DIR holds KEPT (its paths, each
# followed by a space), the staged trees aside.
kesto_ended_short() {
  [ "$rc" = 1 ] || fail "$1: status $rc: $(cat err)"
  [ "$(cat err)" = "$(basename "${2%% *}"): out of memory while running: $2" ] ||
    fail "$1: $(cat err)"
  _left=$(cd "$3" && find . ! -name . ! -path "./_Kesto_Packages/*/demo-1.0/*" | LC_ALL=C sort | tr '\n' ' ')
  [ "$_left" = "$4" ] || fail "$1: left: $_left"
}
