# Work directories that are, or hold, the project's source tree, build
# tree or install prefix: kesto refuses before it removes anything, naming
# the variable and the tree, and every tree keeps all its files.  The trees
# lie in the test's own folder.
. "$SRC/../../lib/project.sh"
# w/lnk leads into the source tree: "w/lnk/.." is the source tree as the
# system resolves it, whatever its text collapses to.
cp -R "$SRC" "$WORK/src" && mkdir -p "$WORK/prefix/share" "$WORK/src/sub" "$WORK/w" &&
  echo installed >"$WORK/prefix/share/kept.txt" && ln -s . "$WORK/up" &&
  echo sub >"$WORK/src/sub/sub.txt" && ln -s "$WORK/src/sub" "$WORK/w/lnk" || exit 1
project_configure_dir "$WORK/src" build "-DPLIMO_INSTALL_PREFIX=$WORK/prefix"

# Every file of the three trees, with its contents' checksum.
snapshot() {
  (cd "$WORK" && find src build prefix -type f ! -name '*.log' | LC_ALL=C sort | xargs md5sum)
}
snapshot >"$WORK/before"

# refused OUTPUT-FILE VARIABLE DIR RELATION KIND TREE: the run failed with
# the one error, no package, and the trees as they were.
refused() {
  grep -qxF "Kesto Error: $2 $3 $4 the $5 $6: kesto clears its work directories, so it refuses to package" "$1" ||
    fail "$2=$3: $(cat "$1")"
  [ "$(grep -c '^Kesto Error: ' "$1")" = 2 ] || fail "$2=$3: more errors: $(cat "$1")"
  [ -e "$WORK/build/trees-1.0.tar.gz" ] && fail "$2=$3: packaged"
  snapshot | diff "$WORK/before" - || fail "$2=$3: a tree changed"
}

# variable | value | relation | kind | tree
while IFS='|' read -r var value relation kind tree; do
  "$PLIMO_BIN/kesto" -G TGZ -D "$var=$value" >kesto.log 2>&1 && fail "$var=$value: packaged"
  refused kesto.log "$var" "$value" "$relation" "$kind" "$tree"
done <<ROWS
KESTO_TEMPORARY_INSTALL_DIRECTORY|$WORK/src|is|source tree|$WORK/src
KESTO_TEMPORARY_INSTALL_DIRECTORY|$WORK/build|is|build tree|$WORK/build
KESTO_TEMPORARY_DIRECTORY|$WORK/build|is|build tree|$WORK/build
KESTO_TOPLEVEL_DIRECTORY|$WORK/prefix|is|install prefix|$WORK/prefix
KESTO_TOPLEVEL_DIRECTORY|$WORK|holds|source tree|$WORK/src
KESTO_TEMPORARY_INSTALL_DIRECTORY|$WORK/up/src|is|source tree|$WORK/src
KESTO_TEMPORARY_INSTALL_DIRECTORY|$WORK/w/lnk/..|is|source tree|$WORK/src
KESTO_TOPLEVEL_DIRECTORY|$WORK/w/lnk/..|is|source tree|$WORK/src
KESTO_TEMPORARY_DIRECTORY|$WORK/w/lnk/..|is|source tree|$WORK/src
ROWS

# The source package, whose configuration lists the source tree to copy.
"$PLIMO_BIN/kesto" --config KestoSourceConfig.plimo -G TGZ \
  -D "KESTO_TEMPORARY_INSTALL_DIRECTORY=$WORK/src" >source.log 2>&1 && fail "source package made"
refused source.log KESTO_TEMPORARY_INSTALL_DIRECTORY "$WORK/src" is "source tree" "$WORK/src"

# The project sets the top-level directory to its source tree, to be
# removed, by its name or through the link: make package fails the same way.
for top in "$WORK/src" "$WORK/w/lnk/.."; do
  "$PLIMO_BIN/plimo" "-DTOPLEVEL=$top" . >reconfigure.log 2>&1 || fail "reconfigure: $(cat reconfigure.log)"
  snapshot >"$WORK/before"
  make package >package.log 2>&1 && fail "make package packaged"
  refused package.log KESTO_TOPLEVEL_DIRECTORY "$top" is "source tree" "$WORK/src"
done

# Work directories of their own still package.
"$PLIMO_BIN/plimo" -DTOPLEVEL= . >reconfigure.log 2>&1 || fail "reconfigure: $(cat reconfigure.log)"
make package >package.log 2>&1 || fail "make package: $(cat package.log)"
[ "$(tar -tzf trees-1.0.tar.gz | grep -v '/$')" = trees-1.0/share/trees/notes.txt ] || fail "package: $(tar -tzf trees-1.0.tar.gz)"
"$PLIMO_BIN/kesto" -G TGZ -D "KESTO_TOPLEVEL_DIRECTORY=$WORK/work" >kesto.log 2>&1 || fail "own top-level directory: $(cat kesto.log)"
exit 0
