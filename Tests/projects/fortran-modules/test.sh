# A Fortran program whose modules use each other and the module of a
# linked library: built in module order by one parallel make, its module
# files as the scanner writes them, rebuilds after body and interface
# changes, and clean.
. "$SRC/../../lib/project.sh"
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
command -v gfortran >/dev/null || { echo "SKIP: no gfortran"; exit 77; }
cp -r "$SRC/src" "$WORK/src"
SRC=$WORK/src
project_configure
make -j4 >make.log 2>&1 || fail "make -j4: $(cat make.log)"
check "run" "b 3" "$(./main)"

D=PlimoFiles/main.dir
check "fortran.internal" "# The fortran modules provided by this target.
provides
 a
 b" "$(cat $D/fortran.internal)"
check "clean script" "# Remove fortran modules provided by this target.
FILE(REMOVE
  \"a.mod\"
  \"A.mod\"
  \"$D/a.mod.stamp\"

  \"b.mod\"
  \"B.mod\"
  \"$D/b.mod.stamp\"
  )" "$(cat $D/plimo_clean_Fortran.plimo)"
tab=$(printf '\t')
# The module rules of a, which b's object provides; b's module found in
# the linked library; main's #ifdef follows the target's definitions.
for line in "$D/a.f90.o.requires: $D/b.mod.proxy" \
  "$D/a.f90.o: $D/b.mod.stamp" \
  "$D/a.mod.proxy: $D/a.f90.o.provides" \
  "$D/a.f90.o.provides.build:" \
  "$tab\$(PLIMO_COMMAND) -E plimo_copy_f90_mod a $D/a.mod.stamp GNU" \
  "$tab\$(PLIMO_COMMAND) -E touch $D/a.f90.o.provides.build" \
  "$D/build: $D/a.f90.o.provides.build" \
  "$D/b.f90.o: PlimoFiles/shapes.dir/shapes.mod.stamp" \
  "$D/main.F90.o.requires: $D/a.mod.proxy" \
  "$D/main.F90.o: $D/a.mod.stamp"; do
  grep -qxF -- "$line" $D/depend.make || fail "depend.make lacks '$line': $(cat $D/depend.make)"
done
grep -q nosuch $D/depend.make && fail "an #ifdef of no definition was followed"

# built: the objects make compiled.
built() {
  sed -n 's/.*Building Fortran object \([^ ]*\)$/\1/p' make.log | sort | tr '\n' ' '
}
# A change to b's body alone: its module stays as it was, so neither a nor
# main compiles again.
sleep 1
sed -i "s/'b '/'B '/" "$SRC/b.f90"
project_make
check "body change" "$D/b.f90.o " "$(built)"
check "body change run" "B 3" "$(./main)"
# A change to b's interface compiles a again.
sleep 1
sed -i 's/^contains$/  integer, public :: extra = 1\ncontains/' "$SRC/b.f90"
project_make
case $(built) in
  *"$D/a.f90.o "*"$D/b.f90.o "*) ;;
  *) fail "interface change: $(built)" ;;
esac
check "interface change run" "B 3" "$(./main)"

project_make clean
ls ./*.mod $D/*.stamp PlimoFiles/shapes.dir/*.stamp 2>/dev/null | grep . &&
  fail "clean left module files"
exit 0
