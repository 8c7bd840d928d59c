# The helpers of install scripts and the older helper modules: an install
# into a DESTDIR gathers the shared libraries of the program's own beside
# it (GetPrerequisites and BundleUtilities), so that it runs from there;
# verify_app fails on a program whose library is elsewhere, and looks at
# that program only; a dependency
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
