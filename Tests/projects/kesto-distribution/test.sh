# A library, its header, a program, a man page, data files with long and
# non-ASCII names, links to folders (relative, absolute, a loop) and a named
# pipe, packaged by "make package" as a Debian package and a
# self-extracting archive, as root under umask 022 and as an unprivileged
# user under umask 077.  dpkg installs every package into a scratch root:
# the files are root's, the folders readable by all, the maintainer script
# runs, the sizes agree.  Every format, and a Debian and an RPM package of
# the tree staged by KESTO_INSTALLED_DIRECTORIES, holds what "make install
# DESTDIR=" installs.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/dpkg.sh"
# tar names "é.txt" as it is, not by its octal bytes, whatever the caller's
# locale.
export LC_ALL=C.UTF-8
for tool in dpkg dpkg-deb dpkg-gencontrol ar tar setpriv gzip bzip2 unzip rpm rpmbuild lintian; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing: run scripts/install-deps"
done
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root to build as another user"; exit 77; }
as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups"
chmod 755 "$WORK"
$as_nobody "$PLIMO_BIN/plimo" --version >/dev/null 2>&1 ||
  { echo "SKIP: nobody cannot run $PLIMO_BIN/plimo"; exit 77; }

ten=0123456789
fifty=$ten$ten$ten$ten$ten
long=$fifty${fifty}x
deep=share/distro/$fifty$fifty/$fifty$fifty/$fifty${ten}abcdef

# package NAME UMASK [USER-PREFIX]: configures and builds the project in
# $WORK/NAME and runs "make package" there, under the umask, as the user
# the prefix runs as.
package() {
  mkdir "$WORK/$1" && chmod 755 "$WORK/$1" || exit 1
  [ -n "$3" ] && chown nobody:nogroup "$WORK/$1"
  (cd "$WORK/$1" && umask "$2" &&
    $3 sh -c '"$1/plimo" "$2" >configure.log 2>&1 && make package >make.log 2>&1' \
      sh "$PLIMO_BIN" "$SRC") ||
    fail "$1: $(cat "$WORK/$1/configure.log" "$WORK/$1/make.log" 2>/dev/null)"
}
package root 022
package user 077 "$as_nobody"

for build in root user; do
  deb=$WORK/$build/distro-1.0.deb
  [ -f "$deb" ] || fail "$build: no package"
  # Every member and every entry belongs to root; the control files are
  # readable, the maintainer script runs.
  ar tv "$deb" | awk '{ print $1, $2 }' | sort -u >members
  [ "$(cat members)" = "rw-r--r-- 0/0" ] || fail "$build: members: $(ar tv "$deb")"
  dpkg-deb -c "$deb" >entries || fail "$build: dpkg-deb -c"
  [ "$(awk '{ print $2 }' entries | sort -u)" = root/root ] || fail "$build: owners: $(cat entries)"
  dpkg-deb --ctrl-tarfile "$deb" | tar -tvf - | awk '{ print $1, $2, $6 }' >control
  printf '%s\n' '-rw-r--r-- root/root ./control' '-rw-r--r-- root/root ./md5sums' \
    '-rwxr-xr-x root/root ./postinst' | diff - control || fail "$build: control archive"
  rm -rf rebuilt && dpkg-deb -R "$deb" rebuilt && dpkg-deb --build rebuilt again.deb >build.log 2>&1 ||
    fail "$build: dpkg-deb --build: $(cat build.log)"

  rm -rf tree && dpkg-deb -x "$deb" tree || fail "$build: dpkg-deb -x"
  size=$(dpkg_installed_size tree)
  [ "$(dpkg-deb -f "$deb" Installed-Size)" = "$size" ] ||
    fail "$build: Installed-Size $(dpkg-deb -f "$deb" Installed-Size), expected $size"

  root=$WORK/$build-root
  dpkg_root "$root"
  dpkg_install "$root" "$deb" || fail "$build: dpkg -i: $(cat dpkg.log)"
  for f in bin/hello lib/libgreet.so.1.0.0 include/greet.h share/man/man1/hello.1 \
           share/distro/é.txt "share/distro/$long" "$deep"; do
    [ -f "$root/usr/$f" ] || fail "$build: not installed: $f"
  done
  [ -f "$root/var/lib/distro-configured" ] || fail "$build: postinst did not run"
  [ "$(find "$root/usr" -printf '%U:%G\n' | sort -u)" = 0:0 ] ||
    fail "$build: installed owners: $(find "$root/usr" -printf '%U:%G %p\n' | grep -v '^0:0')"
  out=$(dpkg --root="$root" --verify distro 2>&1) && [ -z "$out" ] || fail "$build: dpkg --verify: $out"
  # md5sums names the regular files, no pipe and no link; each folder the
  # staging made is 0755, the one the project asked for as asked, and
  # another user reads what dpkg installed.
  dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./md5sums | sed 's/^[0-9a-f]*  //' | LC_ALL=C sort >sums
  awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' entries | LC_ALL=C sort | diff - sums ||
    fail "$build: md5sums"
  awk '$1 ~ /^d/ && $6 != "./usr/share/tally/private/" { print $1 }' entries | sort -u >modes
  [ "$(cat modes)" = drwxr-xr-x ] && grep -q '^drwxr-x--- .* ./usr/share/tally/private/$' entries ||
    fail "$build: folder modes: $(grep '^d' entries)"
  $as_nobody ls -l "$root/usr/share/tally/real" "$root/usr/share/distro" >ls.out 2>&1 ||
    fail "$build: another user cannot read: $(cat ls.out)"
  # lintian's tags of a sound package; the others judge the fixture, and
  # the folder of mode 0750 is asked for.
  TMPDIR="$WORK" lintian --tag-display-limit 0 "$deb" >lintian.out 2>&1
  grep -E ' (md5sums-lists-nonexistent-file|file-missing-in-md5sums|md5sum-mismatch|malformed-deb-archive|tar-errors-from-(data|control)|control-file-has-bad-(permissions|owner)|wrong-file-owner-uid-or-gid|non-standard-dir-perm|non-standard-file-perm) ' lintian.out |
    grep -vxF 'W: distro: non-standard-dir-perm 0750 != 0755 [usr/share/tally/private/]' >tags &&
    fail "$build: lintian: $(cat tags)"
done

# entries N PREFIX: the listing on standard input (a tar or ls long form,
# the name in field N) as "type name[ -> target]" for every entry that is
# no folder, the names without PREFIX, sorted.
entries() {
  awk -v n="$1" -v p="$2" 'substr($1, 1, 1) != "d" {
    name = $n; if (index(name, p) == 1) name = substr(name, length(p) + 1)
    line = substr($1, 1, 1) " " name
    if ($(n + 1) == "->" && $(n + 2) != "") line = line " -> " $(n + 2)
    print line }' | LC_ALL=C sort
}
tree_entries() {
  (cd "$1" && find . -mindepth 1 -printf '%M %p -> %l\n') | entries 2 ./
}
# same WHAT: the entries in got are those of the installed tree.
same() { diff want got >diff.out || fail "$1 differs from make install DESTDIR=: $(cat diff.out)"; }

cd "$WORK/root" || exit 1
make install DESTDIR="$WORK/root/dest" >install.log 2>&1 || fail "make install: $(cat install.log)"
tree_entries dest/usr/local >want
grep -qx 'l share/tally/abs-dirlink -> /usr/share/common-licenses' want &&
  grep -qx 'l share/tally/real/up -> ..' want && grep -qx 'p share/tally/fifo' want ||
  fail "make install: $(cat want)"
dpkg-deb -c distro-1.0.deb | entries 6 ./usr/ >got
same DEB
for g in TGZ:gz:gzip TBZ2:bz2:bzip2 TZ:Z:gzip; do
  "$PLIMO_BIN/kesto" -G "${g%%:*}" >kesto.log 2>&1 || fail "${g%%:*}: $(cat kesto.log)"
  f=${g#*:}
  "${f#*:}" -dc "distro-1.0.tar.${f%:*}" | tar -tvf - | entries 6 distro-1.0/ >got
  same "${g%%:*}"
done
rm -rf stgz && sh distro-1.0.sh --prefix="$WORK/root/stgz" --skip-license >run.out 2>&1 ||
  fail "STGZ: $(cat run.out)"
tree_entries stgz/distro-1.0 >got
same STGZ

# Without the pipe: zip holds none, and rpm -i would wait on it.
grep -v ' share/tally/fifo$' want >want.nofifo && mv want.nofifo want
DISTRO_NO_FIFO=1 "$PLIMO_BIN/kesto" -G ZIP >kesto.log 2>&1 || fail "ZIP: $(cat kesto.log)"
rm -rf unzipped && unzip -q distro-1.0.zip -d unzipped || fail "unzip"
tree_entries unzipped/distro-1.0 >got
same ZIP
# rpm_same WHAT: the RPM package as rpm lists it and as rpm installs it.
rpm_same() {
  rpm -qlvp distro-1.0.rpm 2>/dev/null | entries 9 /usr/ >got
  same "$1"
  rm -rf rpmroot && rpm --root "$WORK/root/rpmroot" --initdb &&
    rpm -i --root "$WORK/root/rpmroot" --nodeps --ignorearch --noscripts distro-1.0.rpm >rpm.log 2>&1 ||
    fail "$1: rpm -i: $(cat rpm.log)"
  tree_entries rpmroot/usr >got
  same "$1 installed"
}
DISTRO_NO_FIFO=1 "$PLIMO_BIN/kesto" -G RPM >kesto.log 2>&1 || fail "RPM: $(cat kesto.log)"
rpm_same RPM

# A prepared tree staged as it is: links to folders stay links, nothing of
# the build machine comes along.
rm -f dest/usr/local/share/tally/fifo
for g in DEB RPM; do
  "$PLIMO_BIN/kesto" -G $g -D KESTO_INSTALL_PLIMO_PROJECTS= \
    -D "KESTO_INSTALLED_DIRECTORIES=$WORK/root/dest/usr/local;usr" >kesto.log 2>&1 ||
    fail "$g of the prepared tree: $(cat kesto.log)"
done
dpkg-deb -c distro-1.0.deb | entries 6 ./usr/ >got
same "DEB of the prepared tree"
rpm_same "RPM of the prepared tree"
cd "$WORK" || exit 1

# The archive keeps its builder as the owner; run by root, the installer
# gives the files to root.
sh=$WORK/user/distro-1.0.sh
first=$(sed -n 's/.*tail -n +\([0-9]*\) .*/\1/p' "$sh" | head -n 1)
tail -n +"$first" "$sh" | gzip -dc | tar -tvf - | awk '{ print $2 }' | sort -u >owners
[ "$(cat owners)" = nobody/nogroup ] || fail "STGZ archive owners: $(cat owners)"
sh "$sh" --prefix="$WORK/stgz" --skip-license >run.out 2>&1 || fail "STGZ: $(cat run.out)"
[ -x "$WORK/stgz/distro-1.0/bin/hello" ] || fail "STGZ: not installed: $(cat run.out)"
[ "$(find "$WORK/stgz/distro-1.0" -printf '%U:%G\n' | sort -u)" = 0:0 ] ||
  fail "STGZ: owners: $(find "$WORK/stgz" -printf '%U:%G %p\n')"
# A directory after a blank is no option of its own.
sh "$sh" --prefix "$WORK/blank" --skip-license >run.out 2>&1 && fail "STGZ: --prefix <dir> ran"
grep -qF -- "the directory goes after an equals sign: --prefix=<dir>" run.out || fail "STGZ: $(cat run.out)"
[ -e "$WORK/blank" ] && fail "STGZ: --prefix <dir> installed"
exit 0
