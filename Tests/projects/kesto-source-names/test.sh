# "make package_source" of projects whose directory names a glob would read
# as a pattern: each archive holds its own tree, and nothing of a sibling
# directory that the pattern would match.  A directory whose name kesto's
# reading of its configuration would take for a reference or a quote
# packages as well.
. "$SRC/../../lib/project.sh"
for sibling in proj1 pxj qax; do
  mkdir -p "$WORK/$sibling/src" && printf 'another tree\n' >"$WORK/$sibling/src/name.txt" || exit 1
done
for name in 'proj[1]' 'p*j' 'q?x' 's $HOME ${HOME} @PROJECT_NAME@ q"t'; do
  tree="$WORK/$name"
  cp -R "$SRC" "$tree" && rm "$tree/test.sh" || exit 1
  mkdir "$tree/build" && cd "$tree/build" || exit 1
  "$PLIMO_BIN/plimo" .. >configure.log 2>&1 || fail "$name: configure: $(cat configure.log)"
  make package_source >make.log 2>&1 || fail "$name: make package_source: $(cat make.log)"
  tar -tzf names-0.1.1-Source.tar.gz | grep -v '/$' | LC_ALL=C sort >got
  printf 'names-0.1.1-Source/%s\n' PlimoLists.txt src/name.txt | diff - got || fail "$name: listing"
  [ "$(tar -xzOf names-0.1.1-Source.tar.gz names-0.1.1-Source/src/name.txt)" = 'the sources' ] ||
    fail "$name: another tree's file"
done
exit 0
