# Helpers of the tests that hand Debian packages to dpkg; sourced after
# kesto.sh or project.sh.

# dpkg_root DIR: makes DIR a scratch root with an empty dpkg database.
dpkg_root() {
  mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates" &&
    : >"$1/var/lib/dpkg/status"
}

# dpkg_install ROOT DEB: installs the package into the scratch root as
# dpkg -i does, the maintainer scripts run outside a chroot with DPKG_ROOT
# set; the output in dpkg.log.
dpkg_install() {
  dpkg --root="$1" --force-not-root \
    --force-script-chrootless --log=/dev/null -i "$2" >dpkg.log 2>&1
}

# dpkg_installed_size DIR: the Installed-Size that dpkg-gencontrol gives a
# package of the tree below DIR.
dpkg_installed_size() {
  _dir=$(cd "$1" && pwd) && rm -rf "$WORK/gencontrol" &&
    mkdir -p "$WORK/gencontrol/debian" || exit 1
  printf '%s\n' 'Source: size' 'Maintainer: M <m@example.org>' '' 'Package: size' \
    'Architecture: all' 'Description: size' >"$WORK/gencontrol/debian/control"
  printf '%s\n' 'size (1.0) unstable; urgency=low' '' '  * Size.' '' \
    ' -- M <m@example.org>  Mon, 01 Jan 2024 00:00:00 +0000' >"$WORK/gencontrol/debian/changelog"
  (cd "$WORK/gencontrol" && dpkg-gencontrol -psize -P"$_dir" -O) 2>/dev/null |
    sed -n 's/^Installed-Size: //p'
}
