# A library's file name read while the list file runs follows the property
# and the variable changed after the read, and the build uses the last name.
. "$SRC/../../lib/project.sh"
project_configure
grep -qx -- "-- early: $PWD/libcalc.a" configure.log || fail "early: $(cat configure.log)"
grep -qx -- "-- late: $PWD/libnumbers.arch" configure.log || fail "late: $(cat configure.log)"
project_make
[ -f libnumbers.arch ] || fail "no libnumbers.arch: $(ls)"
[ "$(./app)" = 7 ] || fail "app: $(./app)"
exit 0
