# Empty folders the project installs are folders of its RPM package:
# rpm -qlp lists them and rpm -i makes them, in one package of everything
# and in the package of their component; the folder kesto made for the
# install prefix is not one of them.
. "$SRC/../../lib/project.sh"
command -v rpmbuild >/dev/null 2>&1 && command -v rpm >/dev/null 2>&1 || { echo "SKIP: no rpmbuild"; exit 77; }
# git keeps no empty folders: the copy of the sources gets them.
cp -R "$SRC" "$WORK/src" && rm "$WORK/src/test.sh" &&
  mkdir "$WORK/src/spool" "$WORK/src/cache/jobs/new" || exit 1
project_configure_dir "$WORK/src" build
project_make package
printf '%s\n' /etc/spooler/notes.txt "/usr/lib/spooler/plug ins" \
  /usr/share/spooler/notes.txt /usr/var/spooler/cache/jobs/index \
  /usr/var/spooler/cache/jobs/new /usr/var/spooler/spool >want
rpm -qlp spooler-1.0.rpm 2>/dev/null | LC_ALL=C sort | diff want - || fail "rpm -qlp"
rpm -i --root "$WORK/root" --dbpath /rpmdb --nodeps spooler-1.0.rpm >rpm.log 2>&1 ||
  fail "rpm -i: $(cat rpm.log)"
for dir in "lib/spooler/plug ins" var/spooler/cache/jobs/new var/spooler/spool; do
  [ -d "$WORK/root/usr/$dir" ] && [ -z "$(ls -A "$WORK/root/usr/$dir")" ] ||
    fail "rpm -i made no empty $dir: $(find "$WORK/root/usr")"
done
[ -f "$WORK/root/usr/var/spooler/cache/jobs/index" ] || fail "rpm -i: $(find "$WORK/root/usr")"

# One package per component: the folders go with theirs.
"$PLIMO_BIN/kesto" -G RPM -D KESTO_RPM_COMPONENT_INSTALL=ON >kesto.log 2>&1 ||
  fail "components: $(cat kesto.log)"
rpm -qlp spooler-1.0-data.rpm 2>/dev/null | LC_ALL=C sort >got
grep -v notes.txt want | diff - got || fail "data package"
[ "$(rpm -qlp spooler-1.0-docs.rpm 2>/dev/null)" = /usr/share/spooler/notes.txt ] || fail "docs package"
[ "$(rpm -qlp spooler-1.0-conf.rpm 2>/dev/null)" = /etc/spooler/notes.txt ] ||
  fail "conf package: $(rpm -qlp spooler-1.0-conf.rpm 2>&1)"
exit 0
