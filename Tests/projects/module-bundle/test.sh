# The helpers of install scripts and the older helper modules: an install
# into a DESTDIR gathers the shared libraries of the program's own beside
# it (GetPrerequisites and BundleUtilities), so that it runs from there;
# verify_app fails on a program whose library is elsewhere, and looks at
# that program only; where a library lies is judged on disk (a run path to
# ../lib, a link to a file elsewhere); a dependency
# added by MACRO_ADD_FILE_DEPENDENCIES compiles a source again; PKGCONFIG
# answers as pkg-config does; BUILD_DOCUMENTATION looks for the tools.
. "$SRC/../../lib/project.sh"
stage=$WORK/build/stage
bindir=$stage/usr/local/bin

project_configure -DLIBRARY_DIRS="$WORK/build"
: >extra.txt
project_make
project_make install DESTDIR="$stage"
multi=/lib/$(gcc -print-multiarch)
check "gathered" "-- own: $WORK/build/libmine.so.1;$WORK/build/libbase.so
-- other: $WORK/build/libmine.so.1
-- system: $multi/libc.so.6
-- fixup_bundle: copying $WORK/build/libmine.so.1 into $bindir
-- fixup_bundle: copying $WORK/build/libbase.so into $bindir
-- verify_app: $bindir/viewer holds every library it needs" \
  "$(grep -e '^-- own' -e '^-- [a-z]*: /' -e '^-- fixup_bundle' -e '^-- verify_app' make.log | grep -v ld-linux)"
# Copies of the files, under the names the program asks for.
for lib in libmine.so.1 libbase.so; do
  [ -f "$bindir/$lib" ] && [ ! -L "$bindir/$lib" ] || fail "$lib: $(ls -l "$bindir")"
done
check "runs from the bundle" "mine 42" "$(LD_LIBRARY_PATH=$bindir "$bindir/viewer")"
[ -e "$bindir/liboutside.so" ] && fail "the library of another program was gathered"
# Installing again finds them in place.
project_make install DESTDIR="$stage"
grep -q "fixup_bundle: copying" make.log && fail "copied again: $(cat make.log)"

# The library outside the bundle: verify_app stops the install.
project_configure_dir "$SRC" verify -DVERIFY=ON
: >extra.txt
project_make
make install DESTDIR="$WORK/verify/stage" >install.log 2>&1 &&
  fail "verify_app passed: $(cat install.log)"
v=$WORK/verify/stage/usr/local/bin/viewer
case $(tr -s ' \n' '  ' <install.log) in
  *"verify_app failed for $v: $v needs libmine.so.1, which is not in the bundle."*) ;;
  *) false ;;
esac ||
  fail "verify_app: $(cat install.log)"

# A run path to ../lib: ldd names the libraries <bin>/../lib/..., which
# lie outside the bundle, so they are copied, and the bundle runs moved.
project_configure_dir "$SRC" layout -DLIB_LAYOUT=ON
: >extra.txt
project_make
project_make install DESTDIR="$WORK/layout/stage"
l=$WORK/layout/stage/usr/local
check "bundle of lib/" "-- before: 0 $l/bin/viewer needs $l/bin/../lib/libmine.so.1, which is not in the bundle.
$l/bin/viewer needs $l/bin/../lib/libbase.so, which is not in the bundle.
-- fixup_bundle: copying $l/bin/../lib/libmine.so.1 into $l/bin
-- fixup_bundle: copying $l/bin/../lib/libbase.so into $l/bin
-- verify_app: $l/bin/viewer holds every library it needs" \
  "$(sed -n '/^-- before/,/^-- verify_app/p' make.log | grep -v '^$')"
mv "$l/bin" "$WORK/moved" || fail "mv"
check "the moved bundle" "mine 42" "$("$WORK/moved/viewer" 2>&1)"
# A link in the bundle to a file elsewhere is no library of the bundle:
# verify_app fails, fixup_bundle replaces it by a copy.
bundle() { "$PLIMO_BIN/plimo" -DAPP="$WORK/moved/viewer" "$@" -P "$SRC/bundle.plimo"; }
ln -sf "$l/lib/libbase.so" "$WORK/moved/libbase.so" || fail "ln"
bundle -DDO=verify >verify.log 2>&1 && fail "verify_app passed a link: $(cat verify.log)"
tr -s ' \n' '  ' <verify.log | grep -qF "$WORK/moved/viewer needs $WORK/moved/libbase.so, which is not in the bundle." ||
  fail "verify_app: $(cat verify.log)"
# The types, judged from inside the bundle, where a bare name is no file.
check "types" "other: /usr/lib/../..$l/lib/libbase.so
other: $WORK/moved/../layout/stage/usr/local/lib/libmine.so.1
other: $WORK/moved/libbase.so
local: $WORK/moved/libmine.so.1
system: $multi/libc.so.6
other: libnone.so" "$(cd "$WORK/moved" && bundle -DDO=types -DFILES="/usr/lib/../..$l/lib/libbase.so;$WORK/moved/../layout/stage/usr/local/lib/libmine.so.1;$WORK/moved/libbase.so;$WORK/moved/libmine.so.1;$multi/libc.so.6;libnone.so" 2>&1)"
bundle -DDO=fixup >fixup.log 2>&1 || fail "fixup_bundle: $(cat fixup.log)"
[ -f "$WORK/moved/libbase.so" ] && [ ! -L "$WORK/moved/libbase.so" ] || fail "the link stays: $(ls -l "$WORK/moved")"
# LD_LIBRARY_PATH names the directories given, then what it held, and no
# empty entry, which would search the current folder; it is left as it was.
mkdir probe && printf '#!/bin/sh\necho "[${LD_LIBRARY_PATH-unset}]" >>"%s"\nexec "%s" "$@"\n' \
  "$WORK/ldd.txt" "$(command -v ldd)" >probe/ldd && chmod +x probe/ldd || fail "probe"
check "LD_LIBRARY_PATH after" "after: unset
after: [/kept]" "$(PATH=$WORK/layout/probe:$PATH bundle -DDO=ldd 2>&1)"
check "LD_LIBRARY_PATH of ldd" "[/nowhere]
[/nowhere:/kept]" "$(cat "$WORK/ldd.txt")"

# PKGCONFIG as pkg-config answers; a module it does not know leaves all
# four empty.  The documentation option is off, so nothing is looked for.
cd "$WORK/build" || exit 1
check "old helpers" "-- Z_INCLUDE_DIR=[$(pkg-config --variable=includedir zlib)]
-- Z_LIB_DIR=[$(pkg-config --variable=libdir zlib)]
-- Z_LINK_FLAGS=[$(pkg-config --libs zlib | sed 's/ *$//')]
-- Z_CFLAGS=[$(pkg-config --cflags zlib | sed 's/ *$//')]
-- N_INCLUDE_DIR=[]
-- N_LIB_DIR=[]
-- N_LINK_FLAGS=[]
-- N_CFLAGS=[]
-- BUILD_DOCUMENTATION=[OFF]
-- DOXYGEN_EXECUTABLE=[]
-- TAR=[]
-- WGET_EXECUTABLE=[]" "$(grep -- '^-- [A-Z_]*=\[' configure.log)"
grep -q '^BUILD_DOCUMENTATION:BOOL=OFF$' PlimoCache.txt || fail "no option: $(grep DOCUMENTATION PlimoCache.txt)"
"$PLIMO_BIN/plimo" -DBUILD_DOCUMENTATION=ON . >doc.log 2>&1 || fail "doc: $(cat doc.log)"
check "documentation tools" "-- BUILD_DOCUMENTATION=[ON]
-- DOXYGEN_EXECUTABLE=[$(command -v doxygen)]
-- TAR=[$(command -v tar)]
-- WGET_EXECUTABLE=[$(command -v wget)]" "$(grep -e '^-- BUILD_DOC' -e '^-- DOXYGEN_EXEC' -e '^-- TAR=' -e '^-- WGET' doc.log)"

# The added dependency compiles viewer.c again.
project_make
sleep 1
touch extra.txt
project_make
grep -q "Building C object PlimoFiles/viewer.dir/viewer.c.o" make.log ||
  fail "not compiled again: $(cat make.log)"
exit 0
