# make install of a program and a versioned shared library: the library's
# names and links, the program's install run path, and, with the built-in
# run-path editing off, the relink before installing.
. "$SRC/../../lib/project.sh"
install_tree() { # name [options]: configures, builds and installs into name/prefix
  _tree=$1
  shift
  mkdir "$WORK/$_tree" && cd "$WORK/$_tree" || exit 1
  "$PLIMO_BIN/plimo" "-DPLIMO_INSTALL_PREFIX=$WORK/$_tree/prefix" "$@" \
    "$SRC" >configure.log 2>&1 || fail "configure: $(cat configure.log)"
  project_make install
  P=$WORK/$_tree/prefix
  [ -x "$P/bin/app" ] && [ ! -h "$P/bin/app" ] || fail "$_tree: program"
  [ -f "$P/lib/libfoo.so.1.2.3" ] && [ ! -h "$P/lib/libfoo.so.1.2.3" ] ||
    fail "$_tree: library"
  [ "$(readlink "$P/lib/libfoo.so.1")" = libfoo.so.1.2.3 ] || fail "$_tree: soname link"
  [ "$(readlink "$P/lib/libfoo.so")" = libfoo.so.1 ] || fail "$_tree: name link"
  readelf -d "$P/bin/app" | grep -q "R.*PATH.*\[$P/lib\]" ||
    fail "$_tree: run path: $(readelf -d "$P/bin/app")"
  [ "$("$P/bin/app")" = 6 ] || fail "$_tree: run: $("$P/bin/app")"
}

install_tree edit
[ -e PlimoFiles/PlimoRelink.dir/app ] && fail "edit: relinked"
# The build run path is padded with separators for the install one to fit.
readelf -d app | grep -q "R.*PATH.*\[$WORK/edit:*\]" || fail "build tree run path"

install_tree relink -DPLIMO_NO_BUILTIN_CHRPATH=ON
[ -f PlimoFiles/PlimoRelink.dir/app ] || fail "relink: no relinked program"
[ -f PlimoFiles/app.dir/relink.txt ] || fail "relink: no relink.txt"
exit 0
