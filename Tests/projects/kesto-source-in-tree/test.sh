# "make package_source" of a build in its source directory: the archive
# holds the sources and none of the files the generation knows of, even in
# a directory whose name a regular expression would read as syntax, and
# warns once that it may hold what the build wrote besides.
. "$SRC/../../lib/project.sh"
tree="$WORK/c++src.x"
cp -R "$SRC" "$tree" && rm "$tree/test.sh" && cd "$tree" || exit 1
# The logs stay out of the tree.
log=$WORK/log
"$PLIMO_BIN/plimo" . >"$log" 2>&1 || fail "configure: $(cat "$log")"
make >"$log" 2>&1 || fail "make: $(cat "$log")"
[ -f config.h ] && [ -x hello ] && [ -f libgreet.so.1.2 ] && [ -f sub/made.txt ] ||
  fail "build: $(ls -R)"
make package_source >"$log" 2>&1 || fail "make package_source: $(cat "$log")"
name=intree-0.1.1-Source
for archive in $name.tar.gz $name.tar.bz2 $name.tar.Z; do
  case $archive in
    *.bz2) bzip2 -dc $archive ;;
    *) gzip -dc $archive ;;
  esac | tar -tf - | grep -v '/$' | LC_ALL=C sort >got
  printf "$name/%s\n" PlimoLists.txt config.h.in greet.c hello.c hello.txt \
    sub/PlimoLists.txt sub/made.txt.in unknown.txt | LC_ALL=C sort | diff - got ||
    fail "$archive"
done
[ "$(grep -c 'This build lies in its source directory' "$log")" = 1 ] || fail "warning: $(cat "$log")"
exit 0
