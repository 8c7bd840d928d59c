# A project whose install rules have absolute destinations, packaged by
# "make package" outside DESTDIR mode: what lies below the install prefix
# is staged at its place below it, run-path edits included, what lies
# outside (a relative destination that climbs out too) is left out with one
# warning, and nothing is written outside the staging tree, also where the
# real prefix already holds an installed copy.
# A Debian package, in DESTDIR mode, keeps each file at its absolute place.
. "$SRC/../../lib/project.sh"
prefix=$WORK/prefix
outside=$WORK/outside
mkdir -p "$prefix/bin" "$outside/etc"
echo keep >"$prefix/bin/solve"
echo keep >"$outside/etc/lapack.conf"
project_configure "-DPLIMO_INSTALL_PREFIX=$prefix" "-DOUTSIDE=$outside"
snapshot() {
  (cd "$WORK" && find . -path ./build -prune -o -print | sort | xargs ls -ld --time-style=+%s.%N)
}
snapshot >before
unchanged() {
  snapshot | diff before - || fail "$1 wrote outside the staging tree"
}

project_make package
[ "$(grep -c '^Kesto Warning' make.log)" = 3 ] || fail "warnings: $(cat make.log)"
for file in "$outside/etc/lapack.conf" "$prefix/../escaped/readme.txt"; do
  grep -qxF "Kesto Warning: Leaving $file out of the package: its absolute destination lies outside the install prefix $prefix; set KESTO_SET_DESTDIR to ON to package it" make.log ||
    fail "warning for $file: $(cat make.log)"
done
staging=$PWD/_Kesto_Packages/TGZ
grep -qxF "Kesto Warning: Leaving $staging/away/readme.txt out of the package: its destination leads out of the staging directory $staging/absolute-1.0" make.log ||
  fail "warning for away: $(cat make.log)"
tar -tzf absolute-1.0.tar.gz | grep -v '/$' | LC_ALL=C sort >list
printf 'absolute-1.0/%s\n' bin/solve lib/liblapack.so lib/pkgconfig/lapack.pc libexec/solve.sh \
  share/doc/readme.txt share/manual/guide.txt share/notes/readme.txt | LC_ALL=C sort | diff - list ||
  fail "package entries"
mkdir x && tar -xzf absolute-1.0.tar.gz -C x
[ -x x/absolute-1.0/libexec/solve.sh ] || fail "program mode"
cmp -s x/absolute-1.0/lib/pkgconfig/lapack.pc "$SRC/lapack.pc" || fail "lapack.pc"
# The run path of the build tree was removed from the staged program.
if command -v readelf >/dev/null 2>&1; then
  readelf -d solve | grep -q 'R.*PATH' || fail "no run path in the build tree"
  readelf -d x/absolute-1.0/bin/solve | grep -q 'R.*PATH' && fail "run path left in the package"
fi
unchanged "make package"
[ -z "$(find _Kesto_Packages -name '.kesto-absolute*')" ] || fail "scratch tree left"

# Both kinds are listed for the later steps.
"$PLIMO_BIN/kesto" --debug --config KestoConfig.plimo >debug.log 2>&1 || fail "kesto: $(cat debug.log)"
list=$(sed -n 's/.* Got some ABSOLUTE DESTINATION FILES: //p' debug.log)
for file in "$prefix/lib/pkgconfig/lapack.pc" "$prefix/bin/solve" "$prefix/share/manual" "$outside/etc/lapack.conf" \
  "$prefix/../escaped/readme.txt"; do
  case ";$list;" in *";$file;"*) ;; *) fail "not listed: $file in $list" ;; esac
done
unchanged "kesto --debug"

command -v dpkg-deb >/dev/null 2>&1 || { echo "SKIP: no dpkg-deb"; exit 77; }
"$PLIMO_BIN/kesto" -G DEB --config KestoConfig.plimo >deb.log 2>&1 || fail "DEB: $(cat deb.log)"
grep -q Warning deb.log && fail "DEB warned: $(cat deb.log)"
dpkg-deb -c absolute-1.0.deb | sed 's/.* \.//' | grep -v '/$' | LC_ALL=C sort >list
printf '%s\n' "$prefix/bin/solve" "$prefix/lib/liblapack.so" "$prefix/lib/pkgconfig/lapack.pc" \
  "$prefix/libexec/solve.sh" "$prefix/share/manual/guide.txt" "$outside/etc/lapack.conf" \
  "$WORK/escaped/readme.txt" /away/readme.txt "$prefix/share/notes/readme.txt" /usr/share/doc/readme.txt |
  LC_ALL=C sort | diff - list || fail "DEB entries"
unchanged "DEB"
exit 0
