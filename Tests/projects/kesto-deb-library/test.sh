# A shared library with its version links, packaged by "make package" as a
# Debian package and installed by dpkg into a scratch root: the checksums
# list the regular files only, so dpkg --verify finds nothing changed.
. "$SRC/../../lib/project.sh"
. "$SRC/../../lib/dpkg.sh"
for tool in dpkg dpkg-deb dpkg-gencontrol tar; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing: run scripts/install-deps"
done
project_configure
project_make package
deb=$PWD/deblib-1.2.3.deb
[ -f "$deb" ] || fail "no package: $(cat make.log)"
dpkg-deb -c "$deb" | grep -q ' \./usr/lib/libdemo\.so\.1 -> libdemo\.so\.1\.2\.3$' || fail "no link: $(dpkg-deb -c "$deb")"
dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./md5sums | sed 's/^[0-9a-f]*  //' | sort >sums
printf '%s\n' usr/lib/libdemo.so.1.2.3 usr/share/doc/deblib/readme.txt | diff - sums || fail "md5sums"
[ "$(dpkg-deb -f "$deb" Description)" = "A demo library" ] || fail "description: $(dpkg-deb -f "$deb" Description)"
# The size of what the package installs, counted as dpkg-gencontrol does.
dpkg-deb -x "$deb" tree || fail "dpkg-deb -x"
size=$(dpkg_installed_size tree)
[ "$(dpkg-deb -f "$deb" Installed-Size)" = "$size" ] || fail "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size), expected $size"

root=$WORK/root
dpkg_root "$root"
dpkg_install "$root" "$deb" || fail "dpkg -i: $(cat dpkg.log)"
[ -L "$root/usr/lib/libdemo.so" ] && [ -f "$root/usr/lib/libdemo.so.1.2.3" ] || fail "not installed"
out=$(dpkg --root="$root" --verify deblib 2>&1) && [ -z "$out" ] || fail "dpkg --verify: $out"
# A changed file is seen, so the clean result above means something.
echo changed >>"$root/usr/share/doc/deblib/readme.txt"
dpkg --root="$root" --verify deblib | grep -q '^??5.* /usr/share/doc/deblib/readme.txt$' ||
  fail "dpkg --verify misses a change"
exit 0
