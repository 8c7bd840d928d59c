# A versioned shared library: the real file, the soname and link names,
# the soname recorded in the file, and a program that runs against it.
. "$SRC/../../lib/project.sh"
command -v readelf >/dev/null || { echo "SKIP: readelf is not installed"; exit 77; }
project_configure
project_make
[ -f libfoo.so.1.2.3 ] && [ ! -h libfoo.so.1.2.3 ] || fail "real file"
[ "$(readlink libfoo.so.1)" = libfoo.so.1.2.3 ] || fail "soname link"
[ "$(readlink libfoo.so)" = libfoo.so.1 ] || fail "name link"
readelf -d libfoo.so.1.2.3 | grep -q 'SONAME.*\[libfoo\.so\.1\]' ||
  fail "soname: $(readelf -d libfoo.so.1.2.3)"
[ "$(./use)" = 5 ] || fail "use: $(./use)"
exit 0
