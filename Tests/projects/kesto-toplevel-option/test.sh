# KESTO_INCLUDE_TOPLEVEL_DIRECTORY on, as a project sets it for its
# archives: the archive begins with the top-level directory, while the
# Debian and RPM packages install at /, each generator warning that it
# ignores the option; lintian finds no top-level directory of its own.
. "$SRC/../../lib/project.sh"
for tool in dpkg-deb rpm rpmbuild lintian tar; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing: run scripts/install-deps"
done
project_configure
project_make package
[ "$(dpkg-deb --fsys-tarfile flags-2.2.2.deb | tar -tf - | grep -v '/$')" = ./usr/include/flags/flags.h ] ||
  fail "deb: $(dpkg-deb -c flags-2.2.2.deb)"
[ "$(rpm -qpl flags-2.2.2.rpm 2>/dev/null)" = /usr/include/flags/flags.h ] ||
  fail "rpm: $(rpm -qpl flags-2.2.2.rpm 2>&1)"
[ "$(tar -tzf flags-2.2.2.tar.gz | grep -v '/$')" = flags-2.2.2/include/flags/flags.h ] ||
  fail "tgz: $(tar -tzf flags-2.2.2.tar.gz)"
grep 'KESTO_INCLUDE_TOPLEVEL_DIRECTORY' make.log >warnings
printf '%s\n' 'Kesto Warning: DEB Generator cannot work with KESTO_INCLUDE_TOPLEVEL_DIRECTORY. This option will be ignored.' \
  'Kesto Warning: RPM Generator cannot work with KESTO_INCLUDE_TOPLEVEL_DIRECTORY. This option will be ignored.' |
  diff - warnings || fail "warnings: $(cat make.log)"
TMPDIR="$WORK" lintian --tags non-standard-toplevel-dir flags-2.2.2.deb >lintian.log 2>&1
grep -q 'non-standard-toplevel-dir' lintian.log && fail "lintian: $(cat lintian.log)"
exit 0
