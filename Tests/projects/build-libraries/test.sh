# A static, a shared and a module library; the shared one versioned, linked
# with the static one into a versioned program that runs from the build
# tree.
. "$SRC/../../lib/project.sh"
project_configure
project_make
for line in "Linking C static library libpart.a" \
  "Linking C shared library libfoo.so" "Linking C shared module libplugin.so" \
  "Linking C executable app"; do
  grep -qx "$line" make.log || fail "no \"$line\" in: $(cat make.log)"
done
[ -f libfoo.so.1.2.3 ] && [ ! -h libfoo.so.1.2.3 ] || fail "real file"
[ "$(readlink libfoo.so.1)" = libfoo.so.1.2.3 ] || fail "soname link"
[ "$(readlink libfoo.so)" = libfoo.so.1 ] || fail "name link"
readelf -d libfoo.so.1.2.3 | grep -q 'SONAME.*\[libfoo\.so\.1\]' ||
  fail "soname: $(readelf -d libfoo.so.1.2.3)"
readelf -d app-2.1 | grep -q "R.*PATH.*\[$WORK/build\]" ||
  fail "run path: $(readelf -d app-2.1)"
[ -f app-2.1 ] && [ "$(readlink app)" = app-2.1 ] || fail "program link"
[ "$(ar t libpart.a)" = part.c.o ] || fail "archive: $(ar t libpart.a)"
[ -f libplugin.so ] && [ ! -h libplugin.so ] || fail "module"
[ "$(./app)" = 42 ] || fail "run: $(./app)"

# Removed names come back with the library.
rm libfoo.so.1 libfoo.so
project_make foo
[ -h libfoo.so ] && [ -h libfoo.so.1 ] || fail "links not made again"
exit 0
