# Project A builds a shared library, exports it with export(TARGETS) and
# export(PACKAGE) and installs it with its import file and configuration
# file; project B finds A through the user package registry alone, links
# the library and runs, and then finds the installed A below a prefix, in
# lib and in the multiarch folder.
. "$SRC/../../lib/project.sh"
export HOME=$WORK/home
P=$WORK/prefix
build() { # source build-directory plimo-options...
  src=$1 dir=$2
  shift 2
  mkdir -p "$dir" && cd "$dir" || exit 1
  "$PLIMO_BIN/plimo" "$@" "$src" >configure.log 2>&1 ||
    fail "configure $src: $(cat configure.log)"
  project_make
}
build "$SRC/A" "$WORK/a-build" "-DPLIMO_INSTALL_PREFIX=$P"
[ "$(cat "$HOME"/.plimo/packages/A/*)" = "$WORK/a-build" ] ||
  fail "registry: $(ls -R "$HOME/.plimo")"
project_make install
build "$SRC/B" "$WORK/b-build"
grep -q "^A_DIR:PATH=$WORK/a-build\$" PlimoCache.txt ||
  fail "A_DIR: $(grep A_DIR PlimoCache.txt)"
[ "$(./use)" = "hello from A" ] || fail "use: $(./use 2>&1)"

# Once A's build tree is gone, B's search removes the stale entry.
rm -rf "$WORK/a-build" "$WORK/b-build"
mkdir "$WORK/b-build" && cd "$WORK/b-build" || exit 1
"$PLIMO_BIN/plimo" "$SRC/B" >configure.log 2>&1 && fail "B found A without A"
[ -z "$(ls "$HOME/.plimo/packages/A")" ] || fail "stale entry kept"

# The installed A, in <prefix>/lib/plimo/A.
rm -rf "$WORK/b-build"
build "$SRC/B" "$WORK/b-build" "-DPLIMO_PREFIX_PATH=$P"
grep -q "^A_DIR:PATH=$P/lib/plimo/A\$" PlimoCache.txt ||
  fail "installed A_DIR: $(grep A_DIR PlimoCache.txt)"
[ "$(./use)" = "hello from A" ] || fail "installed use: $(./use 2>&1)"

# Installed for /usr with GNUInstallDirs into a staging directory, A lies
# in the multiarch folder lib/<arch>/plimo/A, where the prefix search looks.
export HOME=$WORK/home-gnu
arch=$(gcc -print-multiarch)
S=$WORK/stage
build "$SRC/A" "$WORK/a-gnu" -DGNU_DIRS=ON -DPLIMO_INSTALL_PREFIX=/usr
project_make install DESTDIR="$S"
[ -f "$S/usr/lib/$arch/plimo/A/AConfig.plimo" ] || fail "staged: $(find "$S")"
build "$SRC/B" "$WORK/b-gnu" "-DPLIMO_PREFIX_PATH=$S/usr"
grep -q "^A_DIR:PATH=$S/usr/lib/$arch/plimo/A\$" PlimoCache.txt ||
  fail "multiarch A_DIR: $(grep A_DIR PlimoCache.txt)"
grep -q "$S/usr/lib/$arch/libgreet.so" PlimoFiles/use.dir/link.txt ||
  fail "link: $(cat PlimoFiles/use.dir/link.txt)"
[ "$(./use)" = "hello from A" ] || fail "multiarch use: $(./use 2>&1)"
project_configure_dir "$SRC/N" n-gnu "-DPLIMO_PREFIX_PATH=$S/usr"
grep -qx -- "-- arch $arch A_DIR $S/usr/lib/$arch/plimo/A" configure.log ||
  fail "without a compiler: $(cat configure.log)"
grep -qx -- "-- greet $S/usr/lib/$arch/libgreet.so" configure.log ||
  fail "find_library in the multiarch folder: $(cat configure.log)"
exit 0
