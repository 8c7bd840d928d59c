# With KESTO_SET_DESTDIR on and no KESTO_INSTALL_PREFIX, every package
# holds the project below its own install prefix, as "make install
# DESTDIR=" puts it; the Debian and RPM packaging prefix set in
# KESTO_INSTALL_PREFIX still wins.
. "$SRC/../../lib/project.sh"
prefix=$WORK/opt/pick
project_configure "-DPLIMO_INSTALL_PREFIX=$prefix"
# want PREFIX: the sorted files of the project below PREFIX.
want() {
  printf "$1/%s\n" bin/pick-config include/pick/pick.h lib/libpick.so | LC_ALL=C sort
}

project_make package
tar -tzf pick-1.0.tar.gz | grep -v '/$' | LC_ALL=C sort >list
want "pick-1.0$prefix" | diff - list || fail "TGZ entries"
"$PLIMO_BIN/kesto" -G TGZ -D KESTO_INSTALL_PREFIX=/usr >tgz.log 2>&1 || fail "TGZ: $(cat tgz.log)"
tar -tzf pick-1.0.tar.gz | grep -v '/$' | LC_ALL=C sort >list
want pick-1.0/usr | diff - list || fail "TGZ entries with KESTO_INSTALL_PREFIX"

command -v dpkg-deb >/dev/null 2>&1 || fail "dpkg-deb is missing: run scripts/install-deps"
"$PLIMO_BIN/kesto" -G DEB >deb.log 2>&1 || fail "DEB: $(cat deb.log)"
dpkg-deb -c pick-1.0.deb | sed 's/.* \.//' | grep -v '/$' | LC_ALL=C sort >list
want "$prefix" | diff - list || fail "DEB entries"

command -v rpmbuild >/dev/null 2>&1 || { echo "SKIP: no rpmbuild"; exit 77; }
"$PLIMO_BIN/kesto" -G RPM >rpm.log 2>&1 || fail "RPM: $(cat rpm.log)"
rpm -qpl pick-1.0.rpm 2>/dev/null | grep -v '/$' | LC_ALL=C sort >list
want "$prefix" | diff - list || fail "RPM entries"
# Without KESTO_SET_DESTDIR the RPM default stages below /usr.
"$PLIMO_BIN/kesto" -G RPM -D KESTO_SET_DESTDIR=OFF >rpm.log 2>&1 || fail "RPM default: $(cat rpm.log)"
want /usr >wanted
rpm -qpl pick-1.0.rpm 2>/dev/null | LC_ALL=C sort | grep -xF -f wanted | diff wanted - ||
  fail "RPM default entries: $(rpm -qpl pick-1.0.rpm 2>&1)"
exit 0
