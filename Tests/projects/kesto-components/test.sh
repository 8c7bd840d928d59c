# Components with and without groups, and none, packaged by the archive,
# Debian and RPM generators: which packages come out and the paths each
# holds.
. "$SRC/../../lib/project.sh"
for tool in rpm rpmbuild dpkg-deb tar; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing: run scripts/install-deps"
done
project_configure

# "name: file file..." for each package in the directory; directories left
# out.
listing() {
  for p in $(cd "$1" && ls -- *.rpm *.deb *.tar.gz 2>/dev/null); do
    case $p in
      *.rpm) rpm -qpl "$1/$p" 2>/dev/null ;;
      *.deb) dpkg-deb --fsys-tarfile "$1/$p" | tar -tf - ;;
      *.tar.gz) tar -tzf "$1/$p" ;;
    esac | grep -v '/$' | sort | tr '\n' ' ' | sed "s/^/$p: /; s/ \$//"
    echo
  done
}

# The project's own setting: RPM packages by component, no groups.
project_make package
mkdir made && mv rc-1.0*.rpm made/
[ "$(listing made)" = "rc-1.0-devel.rpm: /usr/include/rc.h
rc-1.0-runtime.rpm: /usr/bin/app.sh" ] || fail "make package: $(listing made) $(cat make.log)"
grep -qx 'Kesto Warning: \[RPM\] Some Components defined but NO component group: one package per component\.' make.log ||
  fail "warning: $(cat make.log)"

# generator, components (none, no groups, one group "suite"), the
# components switch, and the packages written.
while IFS='|' read -r gen kind switch expected; do
  row="$gen $kind $switch"
  out=$WORK/out/$(echo "$row" | tr ' ' -)
  set -- -D "KESTO_ARCHIVE_COMPONENT_INSTALL=$switch" -D "KESTO_RPM_COMPONENT_INSTALL=$switch"
  case $kind in
    none) set -- "$@" -D KESTO_COMPONENTS_ALL= ;;
    group) set -- "$@" -D KESTO_COMPONENT_RUNTIME_GROUP=suite -D KESTO_COMPONENT_DEVEL_GROUP=suite ;;
  esac
  "$PLIMO_BIN/kesto" --config KestoConfig.plimo -G "$gen" -D "KESTO_PACKAGE_DIRECTORY=$out" "$@" >kesto.log 2>&1 ||
    fail "$row: $(cat kesto.log)"
  got=$(listing "$out" | tr '\n' ';')
  [ "$got" = "$expected" ] || fail "$row: $got, expected $expected"
  warned=$(grep -c 'NO component group' kesto.log)
  want=0
  [ "$kind $switch" = "comp ON" ] && [ "$gen" != DEB ] && want=1
  [ "$warned" = $want ] || fail "$row: warning: $(cat kesto.log)"
done <<'ROWS'
TGZ|none|ON|rc-1.0.tar.gz: rc-1.0/bin/app.sh rc-1.0/include/rc.h;
TGZ|comp|ON|rc-1.0-devel.tar.gz: include/rc.h;rc-1.0-runtime.tar.gz: bin/app.sh;
TGZ|group|ON|rc-1.0-suite.tar.gz: bin/app.sh include/rc.h;
TGZ|comp|OFF|rc-1.0.tar.gz: rc-1.0/bin/app.sh rc-1.0/include/rc.h;
DEB|none|ON|rc-1.0.deb: ./usr/bin/app.sh ./usr/include/rc.h;
DEB|comp|ON|rc-1.0.deb: ./usr/bin/app.sh ./usr/include/rc.h;
DEB|group|ON|rc-1.0.deb: ./usr/bin/app.sh ./usr/include/rc.h;
RPM|none|ON|rc-1.0.rpm: /usr/bin/app.sh /usr/include/rc.h;
RPM|comp|ON|rc-1.0-devel.rpm: /usr/include/rc.h;rc-1.0-runtime.rpm: /usr/bin/app.sh;
RPM|group|ON|rc-1.0-devel.rpm: /usr/include/rc.h;rc-1.0-runtime.rpm: /usr/bin/app.sh;
RPM|comp|OFF|rc-1.0.rpm: /usr/bin/app.sh /usr/include/rc.h;
ROWS
exit 0
