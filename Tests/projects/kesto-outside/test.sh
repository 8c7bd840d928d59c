# kesto writes only inside its own directories: a package file name that
# leads out of the work tree is refused before anything is staged, and an
# install rule with an absolute destination stops the staging install
# unless DESTDIR mode puts it into the staging tree.  Every "victim" lies
# in the scratch tree.
. "$SRC/../../lib/project.sh"
victim=$WORK/victim
mkdir "$victim" && echo keep >"$victim/keep.txt"
echo precious >"$WORK/victim.tar.gz"
project_configure -DABSOLUTE_DIR="$WORK/abs"
build=$PWD
# Everything of the scratch tree but the build tree and kesto's own
# package directory.
snapshot() {
  (cd "$WORK" && find . -path ./build -prune -o -path ./d1 -prune -o -print |
     sort | xargs ls -ld --time-style=+%s.%N)
}
snapshot >before
unchanged() {
  snapshot | diff before - || fail "$1 wrote outside its directories"
  [ "$(cat "$WORK/victim.tar.gz")" = precious ] && [ "$(cat "$victim/keep.txt")" = keep ] ||
    fail "$1 changed a victim"
}
kesto() {
  "$PLIMO_BIN/kesto" --config "$build/KestoConfig.plimo" "$@" >out 2>err
  rc=$?
}

# The work tree is $WORK/d1/d2/d3/_Kesto_Packages/TGZ: five ".." from it
# name $WORK/victim.
for name in ../../../../../victim sub/name .. 'a..b'; do
  kesto -B "$WORK/d1/d2/d3" -D "KESTO_PACKAGE_FILE_NAME=$name"
  [ "$rc" = 1 ] || fail "$name: exit $rc"
  printf '%s\n' "Kesto Error: KESTO_PACKAGE_FILE_NAME must be a file name without \"/\" or \"..\": $name" \
    "Kesto Error: Error when generating package: Outside" | diff - err || fail "$name: messages"
  [ -e "$WORK/d1/d2/d3/_Kesto_Packages" ] && fail "$name: staged"
  unchanged "$name"
done

# Outside DESTDIR mode the absolute destination is refused, whether the
# build tree or an install script is staged; nothing lands in $WORK/abs.
for how in "" "-D KESTO_INSTALL_PLIMO_PROJECTS= -D KESTO_INSTALL_SCRIPT=$build/plimo_install.plimo"; do
  # shellcheck disable=SC2086
  kesto $how
  [ "$rc" = 1 ] || fail "absolute ($how): exit $rc"
  grep -qxF "Kesto Error: Cannot stage $WORK/abs/share/readme.txt: its absolute destination is outside the staging tree; set KESTO_SET_DESTDIR to ON to package it" err ||
    fail "absolute ($how): $(cat err)"
  [ -e "$WORK/abs" ] && fail "absolute ($how): installed into $WORK/abs"
  unchanged "absolute ($how)"
done

# In DESTDIR mode it is staged below the staging root.
kesto -D KESTO_SET_DESTDIR=ON
[ "$rc" = 0 ] || fail "DESTDIR mode: $(cat err)"
tar -tzf Outside-1.0.tar.gz | grep -v '/$' | LC_ALL=C sort >list
printf '%s\n' "Outside-1.0$WORK/abs/share/readme.txt" Outside-1.0/share/doc/readme.txt | LC_ALL=C sort |
  diff - list ||
  fail "DESTDIR mode entries"
[ -e "$WORK/abs" ] && fail "DESTDIR mode: installed into $WORK/abs"
unchanged "DESTDIR mode"
exit 0
