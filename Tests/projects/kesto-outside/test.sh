# kesto writes only inside its own directories: a package file name that
# leads out of the work tree is refused before anything is staged, an
# install rule with an absolute destination outside the install prefix is
# left out unless DESTDIR mode puts it into the staging tree, and a file or a
# directory that ".." or a link leads out of the staging tree stops it in
# either mode before it is written.  Every "victim" lies in the scratch
# tree.
. "$SRC/../../lib/project.sh"
victim=$WORK/victim
mkdir "$victim" && echo keep >"$victim/keep.txt"
echo precious >"$WORK/victim.tar.gz"
mkdir "$WORK/linked"
echo keep >"$WORK/linked/twice.txt"
project_configure -DABSOLUTE_DIR="$WORK/abs" -DLINK_TO="$WORK/linked"
build=$PWD
root=$build/_Kesto_Packages/TGZ/Outside-1.0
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
for name in ../../../../../victim sub/name .. 'a..b' 'back\slash'; do
  kesto -B "$WORK/d1/d2/d3" -D "KESTO_PACKAGE_FILE_NAME=$name"
  [ "$rc" = 1 ] || fail "$name: exit $rc"
  printf '%s\n' "Kesto Error: KESTO_PACKAGE_FILE_NAME must be a file name without \"/\", \"\\\" or \"..\": $name" \
    "Kesto Error: Error when generating package: Outside" | diff - err || fail "$name: messages"
  [ -e "$WORK/d1/d2/d3/_Kesto_Packages" ] && fail "$name: staged"
  unchanged "$name"
done

# Outside DESTDIR mode an absolute destination outside the install prefix
# is left out of the package with a warning, whether the build tree or an
# install script is staged; nothing lands in $WORK/abs.
for how in "" "-D KESTO_INSTALL_PLIMO_PROJECTS= -D KESTO_INSTALL_SCRIPT=$build/plimo_install.plimo -D PLIMO_INSTALL_COMPONENT=base"; do
  # shellcheck disable=SC2086
  kesto $how
  [ "$rc" = 0 ] || fail "absolute ($how): $(cat err)"
  [ "$(cat err)" = "Kesto Warning: Leaving $WORK/abs/share/readme.txt out of the package: its absolute destination lies outside the install prefix /usr/local; set KESTO_SET_DESTDIR to ON to package it" ] ||
    fail "absolute ($how): $(cat err)"
  [ "$(tar -tzf Outside-1.0.tar.gz | grep -v '/$')" = Outside-1.0/share/doc/readme.txt ] ||
    fail "absolute ($how): $(tar -tzf Outside-1.0.tar.gz)"
  [ -e "$WORK/abs" ] && fail "absolute ($how): installed into $WORK/abs"
  unchanged "absolute ($how)"
done

# In DESTDIR mode it is staged below the staging root, and the rest below
# the project's install prefix.
kesto -D KESTO_SET_DESTDIR=ON
[ "$rc" = 0 ] || fail "DESTDIR mode: $(cat err)"
tar -tzf Outside-1.0.tar.gz | grep -v '/$' | LC_ALL=C sort >list
printf '%s\n' "Outside-1.0$WORK/abs/share/readme.txt" Outside-1.0/usr/local/share/doc/readme.txt | LC_ALL=C sort |
  diff - list ||
  fail "DESTDIR mode entries"
[ -e "$WORK/abs" ] && fail "DESTDIR mode: installed into $WORK/abs"
unchanged "DESTDIR mode"

# refused NAME FILE TEXT: kesto failed with the text (the interpreter's
# message joined into one line), and FILE is not there (or is still the
# link staged before it).
refused() {
  [ "$rc" = 1 ] || fail "$1: exit $rc"
  tr '\n' ' ' <err | tr -s ' ' | grep -qF "$3" || fail "$1: $(cat err)"
  grep -qxF "Kesto Error: Error when generating package: Outside" err || fail "$1: $(cat err)"
  [ -e "$2" ] && [ ! -L "$2" ] && fail "$1: wrote $2"
  unchanged "$1"
}

# Install rules that leave the staging tree, one component each.  The
# prefix of either mode (the staging root and "/", or an empty one below
# DESTDIR) gives the same paths.
while IFS='|' read -r component file reason; do
  for mode in "" "-D KESTO_SET_DESTDIR=ON -D KESTO_INSTALL_PREFIX="; do
    # shellcheck disable=SC2086
    kesto $mode -D "KESTO_INSTALL_PLIMO_PROJECTS=$build;Outside;$component;/"
    refused "$component${mode:+ (DESTDIR)}" "$file" \
      "file INSTALL cannot stage \"$file\": $reason outside the staging tree \"$root\"."
  done
done <<TABLE
up|$WORK/escaped/readme.txt|it lies
deep|$WORK/escaped/readme.txt|it lies
parent|$build/_Kesto_Packages/TGZ/readme.txt|it lies
renamed|$WORK/escaped.txt|it lies
link|$root/share/lnk/readme.txt|a symbolic link leads it
twice|$root/share/twice/readme.txt|a symbolic link leads it
TABLE
[ -e "$WORK/linked/readme.txt" ] && fail "installed through the link"
[ "$(cat "$WORK/linked/twice.txt")" = keep ] || fail "installed through the link it installed"

# The same rule run by an install script in the option store.
for mode in "" "-D KESTO_SET_DESTDIR=ON -D KESTO_INSTALL_PREFIX="; do
  # shellcheck disable=SC2086
  kesto $mode -D KESTO_INSTALL_PLIMO_PROJECTS= -D "KESTO_INSTALL_SCRIPT=$build/plimo_install.plimo" \
    -D PLIMO_INSTALL_COMPONENT=up
  refused "script${mode:+ (DESTDIR)}" "$WORK/escaped/readme.txt" \
    "file INSTALL cannot stage \"$WORK/escaped/readme.txt\": it lies outside the staging tree \"$root\"."
done

# Directories that kesto itself would create outside the staging tree: a
# packaging prefix, a component name, a listed directory's destination.
components="-D KESTO_ARCHIVE_COMPONENT_INSTALL=ON -D KESTO_COMPONENTS_GROUPED=../../../../escaped"
components="$components -D KESTO_INSTALL_PLIMO_PROJECTS=$build;Outside;grouped;/"
while IFS='|' read -r name options; do
  # shellcheck disable=SC2086
  kesto $options
  refused "$name" "$WORK/escaped" \
    "Kesto Error: Cannot stage into $WORK/escaped: it lies outside the staging tree $root"
done <<TABLE
prefix|-D KESTO_PACKAGING_INSTALL_PREFIX=/../../../../escaped
prefix (DESTDIR)|-D KESTO_SET_DESTDIR=I_ON -D KESTO_PACKAGING_INSTALL_PREFIX=/../../../../escaped
component|$components
component (DESTDIR)|$components -D KESTO_SET_DESTDIR=ON -D KESTO_INSTALL_PREFIX=
listed directory|-D KESTO_INSTALL_PLIMO_PROJECTS= -D KESTO_INSTALLED_DIRECTORIES=$SRC;../../../../escaped
TABLE

# A listed directory whose destination a link staged by an install command
# leads out of the staging tree.
kesto -D KESTO_INSTALL_PLIMO_PROJECTS= -D "KESTO_INSTALLED_DIRECTORIES=$SRC;share/lnk" \
  -D "KESTO_INSTALL_COMMANDS=$PLIMO_BIN/plimo -E make_directory $root/share;$PLIMO_BIN/plimo -E create_symlink $WORK/linked $root/share/lnk"
refused "listed directory through a link" "$WORK/linked/test.sh" \
  "Kesto Error: Cannot stage into $root/share/lnk: a symbolic link leads it outside the staging tree $root"

# An ordinary install is the user's choice and goes wherever the rules say.
destdir=$WORK/plain/1/2/3/4
project_make install DESTDIR="$destdir"
for file in "$WORK/plain/1/2/escaped/readme.txt" "$WORK/plain/1/2/escaped.txt" "$destdir/usr/readme.txt" \
  "$WORK/linked/readme.txt" "$destdir$WORK/abs/share/readme.txt" "$destdir/usr/local/share/readme.txt"; do
  [ -f "$file" ] || fail "make install: no $file: $(cat make.log)"
done
exit 0
