# plimo -E plimo_copy_f90_mod: the stamp of a module is replaced only when
# the module changed; gfortran's compressed modules compare whole.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
copy() { # args...: runs the tool, status in rc, messages in err
  "$P" -E plimo_copy_f90_mod "$@" >out 2>err
  rc=$?
}
old() { touch -d '2001-01-01 00:00:00' "$@"; }
untouched() { [ -z "$(find "$1" -newermt 2002-01-01)" ]; }

# Synthetic modules: the upper-case name first, a missing module, a stamp
# that cannot be written.
mkdir syn && cd syn || exit 1
printf 'upper\n' >A.mod
printf 'lower\n' >a.mod
copy a a.stamp
check "upper first" "0 upper" "$rc $(cat a.stamp)"
copy dir/Gone g.stamp
check "missing: status" 1 $rc
check "missing: err" 'Error copying Fortran module "dir/Gone".  Tried "dir/GONE.mod" and "dir/gone.mod".' "$(cat err)"
copy a a.mod/a.stamp
check "unwritable: status" 1 $rc
check "unwritable: err" 'Error copying Fortran module from "A.mod" to "a.mod/a.stamp".' "$(cat err)"
# GNU without gzip: the first line is skipped; a module without a newline
# is reported and copied.
printf 'V 1\nbody\n' >g.mod
copy g g.stamp GNU
printf 'V 2\nbody\n' >g.mod
old g.stamp
copy g g.stamp GNU
untouched g.stamp || fail "GNU: a new first line rewrote the stamp"
printf 'nonewline' >g.mod
copy g g.stamp GNU
check "GNU format" "0 GNU fortran module g.mod has unexpected format." "$rc $(cat err)"
check "GNU copied" nonewline "$(cat g.stamp)"
cd .. || exit 1

command -v gfortran >/dev/null || { echo "SKIP: no gfortran"; exit 77; }
mkdir real && cd real || exit 1
module() { # x value: module m with subroutine s and its body
  printf 'module m\ncontains\nsubroutine s(%s)\ninteger :: %s\n%s = %s\nend subroutine\nend module\n' \
    "$1" "$1" "$1" "$2" >m.f90
  gfortran -c m.f90 || fail "gfortran"
}
module x 1
check "gzip" "1f8b" "$(od -An -tx1 -N2 m.mod | tr -d ' ')"
copy m m.mod.stamp GNU
check "first copy" "0" "$rc$(cat err)"
cmp -s m.mod m.mod.stamp || fail "first copy differs"
old m.mod.stamp
module x 2
copy m m.mod.stamp GNU
check "body only" "0" "$rc$(cat err)"
untouched m.mod.stamp || fail "a body-only change rewrote the stamp"
module y 2
copy m m.mod.stamp GNU
check "interface" "0" "$rc$(cat err)"
untouched m.mod.stamp && fail "an interface change left the stamp"
cmp -s m.mod m.mod.stamp || fail "interface copy differs"
exit 0
