# Component packages of the components KESTO_COMPONENTS_ALL lists, as
# libftdi packages them: the packages hold those alone, and kesto warns of
# each other component by its name, without installing anything of it:
# its install code does not run and no manifest of the build tree changes.
# Together they make what "make install" installs.  A component whose
# install would fail is only named, and the packages are still made.
. "$SRC/../../lib/project.sh"
project_configure
# A manifest of a left-out component, as an earlier "make install" left it.
echo earlier >install_manifest_examples.txt
project_make package
[ "$(tar -tzf ftdi-1.5-sharedlibs.tar.gz | grep -v '/$')" = lib/libftdi.txt ] &&
  [ "$(tar -tzf ftdi-1.5-headers.tar.gz | grep -v '/$')" = include/ftdi.h ] ||
  fail "packages: $(ls) $(cat make.log)"
# left-out COMPONENT...: the warnings naming them, in their order.
left_out() {
  for _c in "$@"; do
    printf 'Kesto Warning: KESTO_COMPONENTS_ALL leaves out the component "%s": what it installs is in no package\n' "$_c"
  done
}
grep '^Kesto Warning: .* leaves out ' make.log >warnings
left_out examples Unspecified hooks python | diff - warnings || fail "warnings: $(cat make.log)"
grep -q 'Error' make.log && fail "errors: $(cat make.log)"
[ -e hooks-ran.txt ] && fail "the install code of a left-out component ran"
[ "$(cat install_manifest_examples.txt)" = earlier ] || fail "a left-out manifest changed"
[ "$(ls install_manifest_* | tr '\n' ' ')" = "install_manifest_examples.txt install_manifest_headers.txt install_manifest_sharedlibs.txt " ] ||
  fail "manifests: $(ls install_manifest_*)"
[ -z "$(ls -A _Kesto_Packages/TGZ | grep kesto)" ] || fail "scratch left: $(ls -A _Kesto_Packages/TGZ)"
project_make install DESTDIR="$WORK/all"
[ "$(find "$WORK/all" ! -type d | wc -l)" = 8 ] || fail "make install: $(find "$WORK/all")"
[ "$(cat hooks-ran.txt)" = ran ] || fail "make install did not run the install code"

rm hooks-ran.txt
"$PLIMO_BIN/plimo" -DWITH_MANUAL=ON . >reconfigure.log 2>&1 || fail "reconfigure: $(cat reconfigure.log)"
"$PLIMO_BIN/kesto" >kesto.log 2>&1 || fail "with the manual: $(cat kesto.log)"
grep '^Kesto Warning: .* leaves out ' kesto.log >warnings
left_out examples Unspecified hooks manual python | diff - warnings || fail "manual: $(cat kesto.log)"
! grep -q 'Error' kesto.log && [ ! -e hooks-ran.txt ] || fail "manual: $(cat kesto.log)"
[ -f ftdi-1.5-sharedlibs.tar.gz ] && [ -f ftdi-1.5-headers.tar.gz ] || fail "manual: no packages"
exit 0
