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

# dpkg_installed_size DIR: the Installed-Size of the tree below DIR as
# dpkg-gencontrol counts it: each regular file in whole KiB rounded up,
# one for every other entry, DIR itself included.
dpkg_installed_size() {
  find "$1" -type f -printf 'f %s\n' -o -printf 'o\n' |
    awk '$1 == "f" { n += int(($2 + 1023) / 1024); next } { n++ } END { print n }'
}
