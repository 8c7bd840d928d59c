# Component packages of the components KESTO_COMPONENTS_ALL lists, as
# libftdi packages them: the packages hold those alone, and kesto warns of
# each other component that installs files, with their number; together
# they make what "make install" installs.  A component whose install fails
# is named with the reason, and the packages are still made.
. "$SRC/../../lib/project.sh"
project_configure
project_make package
[ "$(tar -tzf ftdi-1.5-sharedlibs.tar.gz | grep -v '/$')" = lib/libftdi.txt ] &&
  [ "$(tar -tzf ftdi-1.5-headers.tar.gz | grep -v '/$')" = include/ftdi.h ] ||
  fail "packages: $(ls) $(cat make.log)"
grep '^Kesto Warning: .* leaves out ' make.log >warnings
printf 'Kesto Warning: KESTO_COMPONENTS_ALL leaves out the component "%s": its %s in no package\n' \
  examples '2 installed files are' Unspecified '3 installed files are' python '1 installed file is' |
  diff - warnings || fail "warnings: $(cat make.log)"
grep -q 'Error' make.log && fail "errors: $(cat make.log)"
project_make install DESTDIR="$WORK/all"
[ "$(find "$WORK/all" ! -type d | wc -l)" = 8 ] || fail "make install: $(find "$WORK/all")"
[ -z "$(ls -A _Kesto_Packages/TGZ | grep kesto)" ] || fail "scratch left: $(ls -A _Kesto_Packages/TGZ)"

"$PLIMO_BIN/plimo" -DWITH_MANUAL=ON . >reconfigure.log 2>&1 || fail "reconfigure: $(cat reconfigure.log)"
"$PLIMO_BIN/kesto" >kesto.log 2>&1 || fail "with the manual: $(cat kesto.log)"
grep -qxF "Kesto Warning: KESTO_COMPONENTS_ALL leaves out the component \"manual\", whose files kesto cannot count: file INSTALL cannot find \"$PWD/manual.pdf\"." kesto.log ||
  fail "manual: $(cat kesto.log)"
[ "$(grep -c '^Kesto Warning: .* leaves out ' kesto.log)" = 4 ] && ! grep -q 'Error' kesto.log || fail "manual: $(cat kesto.log)"
[ -f ftdi-1.5-sharedlibs.tar.gz ] && [ -f ftdi-1.5-headers.tar.gz ] || fail "manual: no packages"
exit 0
