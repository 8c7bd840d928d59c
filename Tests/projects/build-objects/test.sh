# Long object lists: an archive built in parts of 30000 characters keeps
# every object, and a program links its objects through a response file.
. "$SRC/../../lib/project.sh"
mkdir "$WORK/src" "$WORK/src/parts"
cp "$SRC"/PlimoLists.txt "$SRC"/main.c "$SRC"/helper.c "$WORK/src"
long=$(printf '%0200d' 0)
i=1
while [ $i -le 130 ]; do
  echo "int part_$i(void) { return $i; }" >"$WORK/src/parts/p${i}_$long.c"
  i=$((i + 1))
done
project_configure_dir "$WORK/src" build
project_make -j4
[ "$(./app)" = 2 ] || fail "run: $(./app)"

link=PlimoFiles/many.dir/link.txt
[ "$(grep -c ' cr libmany.a ' $link)" = 1 ] || fail "create: $(cut -c1-80 $link)"
[ "$(grep -c ' r libmany.a ' $link)" -ge 1 ] || fail "no append: $(cut -c1-80 $link)"
[ "$(tail -n 1 $link | sed 's/.* //')" = libmany.a ] || fail "finish: $(tail -n 1 $link)"
awk 'length > 30100 { exit 1 }' $link || fail "a part over 30000 characters"
[ "$(ar t libmany.a | wc -l)" = 130 ] || fail "members: $(ar t libmany.a | wc -l)"
ls PlimoFiles/many.dir/*.rsp 2>/dev/null && fail "archive used a response file"

grep -q '@PlimoFiles/app.dir/objects1.rsp' PlimoFiles/app.dir/link.txt ||
  fail "no response file: $(cat PlimoFiles/app.dir/link.txt)"
[ "$(cat PlimoFiles/app.dir/objects1.rsp)" = \
  "PlimoFiles/app.dir/main.c.o PlimoFiles/app.dir/helper.c.o" ] ||
  fail "response file: $(cat PlimoFiles/app.dir/objects1.rsp)"
exit 0
