# The rules override files and the _INIT defaults of the cached flags: the
# general file named before project() and the Fortran one given with -D
# set every default, the Fortran file is read after the general one, the
# flags of all build types follow the environment flags, and each build
# type's flags reach flags.make.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/lang.sh"
command -v gfortran >/dev/null || { echo "SKIP: gfortran is not installed"; exit 77; }
mkdir "$WORK/build" && cd "$WORK/build" || exit 1
unset FFLAGS
export CFLAGS=-pipe
lang_configure "-DPLIMO_USER_MAKE_RULES_OVERRIDE_Fortran=$SRC/rules-Fortran.plimo" \
  -DPLIMO_BUILD_TYPE=Debug
unset CFLAGS
expect_in PlimoCache.txt "PLIMO_C_FLAGS:STRING=-pipe -Wall"
expect_in PlimoCache.txt "PLIMO_Fortran_FLAGS:STRING=-std=f2008"

# The flags of a language in a target's flags.make, without trailing blanks.
flags_of() { # language target
  sed -n "s/^$1_FLAGS = \(.*[^ ]\) *\$/\1/p" "PlimoFiles/$2.dir/flags.make"
}
# build type : C flags after -pipe -Wall : Fortran flags after -std=f2008
while IFS=: read -r type cflags fflags; do
  lang_configure "-DPLIMO_BUILD_TYPE=$type"
  [ "$(flags_of C cprog)" = "-pipe -Wall${cflags:+ $cflags}" ] ||
    fail "$type: C flags $(flags_of C cprog)"
  [ "$(flags_of Fortran fprog)" = "-std=f2008${fflags:+ $fflags}" ] ||
    fail "$type: Fortran flags $(flags_of Fortran fprog)"
done <<'TYPES'
Release:-O2 -DNDEBUG -DREL:-O2
MinSizeRel:-Os -DSMALL:-Os
RelWithDebInfo:-O1 -g1:-O1 -g
::
Debug:-g3 -O0:-Wall -fcheck=all
TYPES
project_make
[ "$(./cprog)" = "c works" ] || fail "cprog: $(./cprog)"
[ "$(./fprog)" = "fortran works" ] || fail "fprog: $(./fprog)"
exit 0
