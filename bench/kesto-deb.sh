#!/bin/sh
# Packages a project of 20000 small installed files with "kesto -G DEB" and
# compares it with kesto -G TGZ of the same build tree (the goal is at most
# 2.0) and with "make install DESTDIR=...", one md5sum run over the staged
# files and "dpkg-deb --root-owner-group -Zgzip -b" of them: interleaved
# rounds, the medians and the ratios.  RPM=1 times "kesto -G RPM" too,
# beside "make install DESTDIR=..." and rpmbuild of a spec file that lists
# the same files and copies them as kesto's does.
# Usage: bench/kesto-deb.sh [rounds] [directories of 100 files]   (after
# make; default 3 200.  BIN=dir times the programs of another build; OLD=dir
# times that build's kesto -G DEB (and RPM) too, in the same rounds)
set -e
TOP=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$TOP/bin}
ROUNDS=${1:-3}
DIRS=${2:-200}
OLDK=${OLD:+$OLD/kesto}
[ -z "$OLDK" ] || [ -x "$OLDK" ] || { echo "no kesto in $OLD" >&2; exit 2; }
for tool in dpkg-deb md5sum make ${RPM:+rpmbuild}; do
  command -v $tool >/dev/null || { echo "needs $tool (scripts/install-deps)" >&2; exit 2; }
done
. "$TOP/bench/kesto-tree.sh"
kesto_project "$DIRS"
for g in DEB TGZ ${RPM:+RPM}; do kesto_config $g; done
printf 'Package: bench\nVersion: 1.0\nArchitecture: all\nMaintainer: Bench <bench@example.org>\nDescription: A benchmark.\n' \
  >"$WORK/control"

# Every round starts from an empty staging tree, removed outside the
# timing and on disk before the clock starts.
kesto_round() { # generator times-file [kesto]
  rm -rf "$B/_Kesto_Packages" "$B"/Bench-1.0.*; sync
  timed "$WORK/$2.times" "cd '$B' && '${3:-$K}' --config ./Kesto-$1.plimo"
}
dpkg_round() {
  rm -rf "$WORK/stage" "$WORK/peer.deb"; sync
  timed "$WORK/dpkg.times" "cd '$B' && make install DESTDIR='$WORK/stage' &&
    cd '$WORK/stage' && mkdir DEBIAN &&
    find . -path ./DEBIAN -prune -o -type f -printf '%P\\0' | xargs -0 md5sum >DEBIAN/md5sums &&
    cp '$WORK/control' DEBIAN/control &&
    dpkg-deb --root-owner-group -Zgzip -b . '$WORK/peer.deb'"
}
# The spec file of the RPM peer lists the files of a first staging.
rpm_spec() {
  rm -rf "$WORK/stage"
  (cd "$B" && make install DESTDIR="$WORK/stage" >/dev/null)
  mkdir -p "$WORK/rpm/SPECS"
  {
    printf 'Name: bench\nVersion: 1.0\nRelease: 1\nSummary: A benchmark.\nLicense: none\n'
    printf '%%define __spec_install_post %%{nil}\n%%define debug_package %%{nil}\n'
    printf '%%define _build_id_links none\nAutoReqProv: no\n\n%%description\nA benchmark.\n\n'
    printf '%%install\nmkdir -p "$RPM_BUILD_ROOT"\ncp -pPR "%s/." "$RPM_BUILD_ROOT/"\n\n' "$WORK/stage"
    printf '%%files\n%%defattr(-,root,root,-)\n'
    (cd "$WORK/stage" && find . -type f | sed 's/^\.//')
  } >"$WORK/rpm/SPECS/bench.spec"
}
rpm_round() {
  rm -rf "$WORK/stage" "$WORK/rpm/RPMS" "$WORK/rpm/BUILDROOT"; sync
  timed "$WORK/rpmpeer.times" "cd '$B' && make install DESTDIR='$WORK/stage' &&
    LC_ALL=C rpmbuild -bb --define '_topdir $WORK/rpm' --buildroot '$WORK/rpm/BUILDROOT/p' \
      '$WORK/rpm/SPECS/bench.spec'"
}
[ -z "$RPM" ] || rpm_spec

# One round of each to warm the caches, then interleaved rounds, every
# other one backwards (see interleaved).
kesto_round DEB deb; kesto_round TGZ tgz; dpkg_round
for f in deb tgz dpkg old rpm oldrpm rpmpeer; do : >"$WORK/$f.times"; done
deb_round() { kesto_round DEB deb; }
old_deb_round() { [ -z "$OLDK" ] || kesto_round DEB old "$OLDK"; }
tgz_round() { kesto_round TGZ tgz; }
kesto_rpm_round() { [ -z "$RPM" ] || kesto_round RPM rpm; }
old_rpm_round() { [ -z "$RPM" ] || [ -z "$OLDK" ] || kesto_round RPM oldrpm "$OLDK"; }
peer_rpm_round() { [ -z "$RPM" ] || rpm_round; }
interleaved "$ROUNDS" deb_round old_deb_round tgz_round dpkg_round kesto_rpm_round \
  old_rpm_round peer_rpm_round

files=$(dpkg-deb -c "$WORK/peer.deb" | grep -vc '/$')
row() { # label times-file [base-file]
  set -- "$1" "$(median "$WORK/$2.times" 1) $(median "$WORK/$2.times" 2)" \
    "${3:+$(median "$WORK/$3.times" 1) $(median "$WORK/$3.times" 2)}"
  echo "$2 ${3:-0 0}" | awk -v what="$1" '{
    printf "%-34s %7.3f s %7.3f s", what, $1, $2
    if ($3 > 0) printf "   %5.2f   %5.2f", $1 / $3, $2 / $4
    printf "\n"
  }'
}
echo "medians of $ROUNDS rounds, $files files at a load of $(cut -d' ' -f1 /proc/loadavg)"
echo "                                      wall       cpu   ratio (wall, cpu)"
row "kesto -G TGZ" tgz
row "kesto -G DEB / TGZ (goal <= 2.0)" deb tgz
row "install, md5sum, dpkg-deb / TGZ" dpkg tgz
row "kesto -G DEB / dpkg-deb peer" deb dpkg
[ -z "$OLDK" ] || { row "kesto -G DEB of OLD / TGZ" old tgz; row "this kesto -G DEB / OLD" deb old; }
if [ -n "$RPM" ]; then
  row "kesto -G RPM / TGZ" rpm tgz
  row "install, rpmbuild / TGZ" rpmpeer tgz
  row "kesto -G RPM / rpmbuild peer" rpm rpmpeer
  [ -z "$OLDK" ] || row "this kesto -G RPM / OLD" rpm oldrpm
fi
