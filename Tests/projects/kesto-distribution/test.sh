# A library, its header, a program, a man page and data files with long and
# non-ASCII names, packaged by "make package" as a Debian package and a
# self-extracting archive, as root under umask 022 and as an unprivileged
# user under umask 077.  dpkg installs every package into a scratch root:
# the files are root's, the maintainer script runs, the sizes agree.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/dpkg.sh"
for tool in dpkg dpkg-deb dpkg-gencontrol ar tar setpriv; do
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
done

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
