# Project A builds a shared library and exports it with export(TARGETS)
# and export(PACKAGE); project B finds A through the user package registry
# alone, links the library and runs.
. "$SRC/../../lib/project.sh"
export HOME=$WORK/home
build() { # source build-directory
  mkdir -p "$2" && cd "$2" || exit 1
  if ! "$PLIMO_BIN/plimo" "$1" >configure.log 2>&1; then
    if grep -q 'not available\|plTryCompileExec.dir/build.make: No such file' \
      configure.log; then
      echo "SKIP: needs the executable and library rules of the Makefile generator"
      exit 77
    fi
    fail "configure $1: $(cat configure.log)"
  fi
  project_make
}
build "$SRC/A" "$WORK/a-build"
[ "$(cat "$HOME"/.plimo/packages/A/*)" = "$WORK/a-build" ] ||
  fail "registry: $(ls -R "$HOME/.plimo")"
build "$SRC/B" "$WORK/b-build"
grep -q "^A_DIR:PATH=$WORK/a-build\$" PlimoCache.txt ||
  fail "A_DIR: $(grep A_DIR PlimoCache.txt)"
[ "$(./use)" = "hello from A" ] || fail "use: $(./use 2>&1)"

# Once A's build tree is gone, B's search removes the stale entry.
rm -rf "$WORK/a-build" "$WORK/b-build"
mkdir "$WORK/b-build" && cd "$WORK/b-build" || exit 1
"$PLIMO_BIN/plimo" "$SRC/B" >configure.log 2>&1 && fail "B found A without A"
[ -z "$(ls "$HOME/.plimo/packages/A")" ] || fail "stale entry kept"
exit 0
