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

# Summaries of empty lists, with nothing searched and with a package found.
project_configure_dir "$SRC/empty" empty
sed '/^-- Configuring done$/,$d; /^-- Found PkgConfig:/d' configure.log >empty.got
diff "$SRC/empty.txt" empty.got || fail "summaries of empty lists differ"
exit 0
