# The helper modules as a project uses them: the prototype and Fortran
# checks with their positive and negative answers, added dependencies of a
# source, and the summaries of the packages and features.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
# The Fortran library whose subroutine the check finds.
mkdir -p "$WORK/lib" "$WORK/build" && cd "$WORK/lib" || exit 1
gfortran -c "$SRC/fsub.f" && ar rcs libfsub.a fsub.o || fail "library fsub"
cd "$WORK/build" || exit 1

lang_configure -DFSUB_LIB="$WORK/lib/libfsub.a"
sed -n 's/^-- result //p' configure.log | sed "s|$WORK|<WORK>|g" >results.got
diff "$SRC/results.txt" results.got || fail "results of the checks differ"
expect_in PlimoFiles/PlimoError.log "Looking for Fortran no_such_sub failed"
expect_in PlimoFiles/PlimoError.log "Looking for prototype of no_such_function failed"
diff "$SRC/summary.txt" summary.txt || fail "summary.txt differs"
diff "$SRC/typed.txt" typed.txt || fail "typed.txt differs"
sed -n '/^-- Disabled features:$/,/^-- /p' configure.log | sed '$d' >disabled.got
printf '%s\n' "-- Disabled features:" "" \
  " * Gone, A missing library, <http://example.org/gone>" \
  "   Would speed things up" " * Sound, Plays sounds" "" >disabled.want
diff disabled.want disabled.got || fail "print_disabled_features differs"

# gen.h exists only through the first added dependency; a change of the
# second one compiles main.c again.
project_make
check_value() { [ "$(./main)" = "value $1" ] || fail "main: $(./main)"; }
check_value 1
sleep 1
echo '#define VALUE 2' >value.txt
project_make
check_value 2
touch extra.txt
project_make
expect_in make.log "Building C object PlimoFiles/main.dir/main.c.o"

# A required package that is missing stops configuring when asked; so
# does a package type that is none.
lang_try_configure -DFATAL=ON
[ $configure_status != 0 ] || fail "configured without the required package"
expect_in configure.log "  Required packages were not found: Gone"
lang_try_configure -DFATAL=OFF -DBAD_TYPE=ON
[ $configure_status != 0 ] || fail "configured with the type SOMETIMES"
expect_in configure.log '  set_package_properties(Gone): TYPE is "SOMETIMES", not RUNTIME, OPTIONAL,'
# The checks are not run again.
expect_not_in configure.log "Looking for"

# A search module over a release and a debug build of a library: the Debug
# configuration links the debug build; the found line and a message of the
# project's own come once per result.
mkdir -p "$WORK/duo" "$WORK/release"
for lib in duo:0 duod:3; do
  printf 'int duo(void) { return %s; }\n' "${lib#*:}" >"$WORK/${lib%:*}.c"
  (cd "$WORK" && gcc -c "${lib%:*}.c" && ar rcs "duo/lib${lib%:*}.a" "${lib%:*}.o") ||
    fail "library $lib"
done
cp "$WORK/duo/libduo.a" "$WORK/release/"
D=$WORK/duo
project_configure_dir "$SRC/search" search -DDUO_DIR="$D" -DPLIMO_BUILD_TYPE=Debug -DNOTE=a
sed -n 's/^-- \(Found\|Note\|DUO\)/\1/p' configure.log >search.got
printf '%s\n' "Found Duo: optimized;$D/libduo.a;debug;$D/libduod.a" \
  "DUO_LIBRARY=optimized;$D/libduo.a;debug;$D/libduod.a" \
  "DUO_LIBRARIES=optimized;$D/libduo.a;debug;$D/libduod.a" \
  "DUO_LIBRARY_RELEASE=$D/libduo.a" "DUO_LIBRARY_DEBUG=$D/libduod.a" "Note: a" >search.want
diff search.want search.got || fail "select_library_configurations differs"
project_make
./prog; [ $? = 3 ] || fail "Debug did not link the debug build"
reconfigure() {
  "$PLIMO_BIN/plimo" "$@" . >configure.log 2>&1 || fail "configure $*: $(cat configure.log)"
}
reconfigure -DPLIMO_BUILD_TYPE=Release
expect_not_in configure.log "Found Duo"
expect_not_in configure.log "Note:"
project_make
./prog || fail "Release did not link the release build"
reconfigure -DNOTE=b
expect_in configure.log "-- Note: b"
project_configure_dir "$SRC/search" search-release -DDUO_DIR="$WORK/release"
expect_in configure.log "-- DUO_LIBRARIES=$WORK/release/libduo.a"
expect_in configure.log "-- DUO_LIBRARY_DEBUG=$WORK/release/libduo.a"
mkdir "$WORK/search-none" && cd "$WORK/search-none" || exit 1
"$PLIMO_BIN/plimo" -DDUO_DIR="$WORK/none" "$SRC/search" >configure.log 2>&1 &&
  fail "found duo without a library"
expect_in configure.log "  Could not find Duo (missing: DUO_LIBRARY)"

# No runtime library of the compiler is installed; one the project lists
# is, into lib, unless it installs them itself.
: >"$WORK/libextra.so.1"
for case in none: extra:-DEXTRA=$WORK/libextra.so.1 \
    skip:-DEXTRA=$WORK/libextra.so.1:-DPLIMO_INSTALL_SYSTEM_RUNTIME_LIBS_SKIP=ON; do
  name=${case%%:*}
  project_configure_dir "$SRC/runtime" "runtime-$name" $(echo "${case#*:}" | tr : ' ')
  project_make install DESTDIR="$WORK/stage-$name"
  (cd "$WORK/stage-$name/usr/local" && find . -type f | sort) >installed.txt
done
cd "$WORK" || exit 1
expect_in runtime-none/configure.log "-- runtime libraries []"
expect_in runtime-extra/configure.log "-- runtime libraries [$WORK/libextra.so.1]"
for name in none skip; do
  [ "$(cat runtime-$name/installed.txt)" = "./share/PlimoLists.txt" ] ||
    fail "$name installed: $(cat runtime-$name/installed.txt)"
done
[ "$(cat runtime-extra/installed.txt)" = "./lib/libextra.so.1
./share/PlimoLists.txt" ] || fail "extra installed: $(cat runtime-extra/installed.txt)"
[ -x stage-extra/usr/local/lib/libextra.so.1 ] || fail "the runtime library is not executable"

# Summaries of empty lists, with nothing searched and with a package found.
project_configure_dir "$SRC/empty" empty
sed '/^-- Configuring done$/,$d; /^-- Found PkgConfig:/d' configure.log >empty.got
diff "$SRC/empty.txt" empty.got || fail "summaries of empty lists differ"
exit 0
