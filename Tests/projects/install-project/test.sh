# A project of an executable, a static and a versioned shared library
# installed by make: the staged tree, modes, manifests and components, the
# run path of the installed program, strip, and a second project that
# uses the installed import file.
. "$SRC/../../lib/project.sh"
for tool in gcc readelf strip; do
  command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
P=$WORK/prefix
project_configure "-DPLIMO_INSTALL_PREFIX=$P" -DPLIMO_BUILD_TYPE=Release
project_make
project_make install DESTDIR="$WORK/stage"
S=$WORK/stage$P

# The staged tree: the real file and soname link, and the name link from
# the name-link-only rule.
for f in bin/app bin/tool.sh lib/libfoo.so.1.2.3 lib/static/libbar.a \
         include/foo.h share/ip/data.txt share/ip/README lib/foo/FooTargets.plimo \
         lib/foo/FooTargets-release.plimo; do
  [ -f "$S/$f" ] || fail "missing $f: $(find "$WORK/stage" | sort)"
done
[ "$(readlink "$S/lib/libfoo.so.1")" = libfoo.so.1.2.3 ] || fail "soname link"
[ "$(readlink "$S/lib/libfoo.so")" = libfoo.so.1 ] || fail "name link"

mode() { stat -c %a "$1"; }
[ "$(mode "$S/share/ip/data.txt")" = 600 ] || fail "PERMISSIONS: $(mode "$S/share/ip/data.txt")"
[ "$(mode "$S/share/ip/README")" = 644 ] || fail "FILES mode: $(mode "$S/share/ip/README")"
[ "$(mode "$S/bin/tool.sh")" = 755 ] || fail "PROGRAMS mode: $(mode "$S/bin/tool.sh")"

# The manifest names the installed places, without the staging prefix, in
# the order of the rules: each target's rules by kind, headers last.
cat >expected <<END
$P/bin/app
$P/lib/libfoo.so.1.2.3
$P/lib/libfoo.so.1
$P/include/foo.h
$P/lib/static/libbar.a
$P/lib/libfoo.so
$P/bin/plain
$P/share/ip/data.txt
$P/share/ip/README
$P/bin/tool.sh
$P/lib/foo/FooTargets.plimo
$P/lib/foo/FooTargets-release.plimo
END
diff -u expected install_manifest.txt || fail "manifest"

# The installed program has the install run path; the build copy keeps
# its own and both run.
readelf -d "$S/bin/app" | grep -q "path: \[$P/lib\]" ||
  fail "installed run path: $(readelf -d "$S/bin/app")"
readelf -d app | grep -q "path: \[$WORK/build" || fail "build run path: $(readelf -d app)"
# A program without an install run path is installed without any.
readelf -d plain | grep -q "path: \[$WORK/build" || fail "build run path: $(readelf -d plain)"
readelf -d "$S/bin/plain" | grep -q 'R.*PATH' &&
  fail "installed run path of plain: $(readelf -d "$S/bin/plain")"
[ "$(./app)" = 7 ] || fail "app: $(./app)"
project_make install DESTDIR="$WORK/stage"

# install/strip drops the symbol table; list_install_components names the
# components.
readelf -S "$S/bin/app" | grep -q '\.symtab' || fail "symbols before strip"
project_make install/strip DESTDIR="$WORK/stage"
readelf -S "$S/bin/app" | grep -q '\.symtab' && fail "symbols after strip"
make list_install_components >components.log 2>&1 || fail "list_install_components"
grep -q 'Available install components are: "Unspecified" "devel" "runtime"' \
  components.log || fail "components: $(cat components.log)"

# One component through the install script.
"$PLIMO_BIN/plimo" -DCOMPONENT=devel "-DPLIMO_INSTALL_PREFIX=$WORK/devel" \
  -P plimo_install.plimo >devel.log 2>&1 || fail "component: $(cat devel.log)"
cat >expected <<END
$WORK/devel/include/foo.h
$WORK/devel/lib/static/libbar.a
$WORK/devel/lib/libfoo.so
$WORK/devel/lib/foo/FooTargets.plimo
$WORK/devel/lib/foo/FooTargets-release.plimo
END
diff -u expected install_manifest_devel.txt || fail "component manifest"

# A second project uses the installed library through the import file.
project_make install
mkdir "$WORK/consumer" && cd "$WORK/consumer" || exit 1
"$PLIMO_BIN/plimo" "-DFOO_PREFIX=$P" "$SRC/consumer" >configure.log 2>&1 ||
  fail "consumer configure: $(cat configure.log)"
make >make.log 2>&1 || fail "consumer make: $(cat make.log)"
[ "$(./use)" = 10 ] || fail "use: $(./use)"
exit 0
