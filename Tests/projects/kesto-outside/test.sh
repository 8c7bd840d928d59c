# kesto writes only inside its own directories: a package file name that
# leads out of the work tree is refused before anything is staged, an
# install rule whose destination, absolute or relative, leads outside the
# install prefix is left out unless DESTDIR mode puts it into the staging
# tree, and a file or a directory that ".." leads out of the staging root
# in DESTDIR mode, or that a new name or a link leads out of it in either
# mode, stops it before it is written.  Every "victim" lies in the scratch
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
# name $WORK/victim.  A name is refused when it holds "/" or "\\" or is
# ".", ".." or empty; any other name is one file of the package directory
# (here one in the build tree), dots and all.
while IFS='|' read -r verdict name; do
  if [ "$verdict" = ok ]; then
    rm -rf "$build/names"
    kesto -B "$build/names" -D "KESTO_PACKAGE_FILE_NAME=$name"
    [ "$rc" = 0 ] || fail "$name: $(cat err)"
    [ "$(cd "$build/names" && ls -A | grep -v '^_Kesto_Packages$')" = "$name.tar.gz" ] ||
      fail "$name: $(ls -A "$build/names")"
  else
    kesto -B "$WORK/d1/d2/d3" -D "KESTO_PACKAGE_FILE_NAME=$name"
    [ "$rc" = 1 ] || fail "$name: exit $rc"
    printf '%s\n' "Kesto Error: KESTO_PACKAGE_FILE_NAME must be a file name without \"/\" or \"\\\", and not \".\", \"..\" or empty: $name" \
      "Kesto Error: Error when generating package: Outside" | diff - err || fail "$name: messages"
    [ -e "$WORK/d1/d2/d3/_Kesto_Packages" ] && fail "$name: staged"
  fi
  unchanged "$name"
done <<'NAMES'
no|../../../../../victim
no|sub/name
no|/abs
no|back\slash
no|..
no|.
no|
ok|fn-1..2
ok|fn..x
ok|dynamicEDT3D-..
ok|...
ok|..x
NAMES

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

# Relative destinations whose ".." leads out of the install prefix count
# by where they lead, as absolute ones do: outside DESTDIR mode each file is
# left out of the package with a warning.  In DESTDIR mode below an empty
# prefix they would climb out of the staging root, and stop it.
while IFS='|' read -r component file; do
  kesto -D "KESTO_INSTALL_PLIMO_PROJECTS=$build;Outside;base;/;$build;Outside;$component;/"
  [ "$rc" = 0 ] || fail "$component: $(cat err)"
  grep -qxF "Kesto Warning: Leaving $file out of the package: its destination leads out of the staging directory $root" err ||
    fail "$component: $(cat err)"
  [ "$(tar -tzf Outside-1.0.tar.gz | grep -v '/$')" = Outside-1.0/share/doc/readme.txt ] ||
    fail "$component: $(tar -tzf Outside-1.0.tar.gz)"
  [ -e "$file" ] && fail "$component: wrote $file"
  unchanged "$component"
  kesto -D KESTO_SET_DESTDIR=ON -D KESTO_INSTALL_PREFIX= -D "KESTO_INSTALL_PLIMO_PROJECTS=$build;Outside;$component;/"
  refused "$component (DESTDIR)" "$file" \
    "file INSTALL cannot stage \"$file\": it lies outside the staging tree \"$root\"."
done <<TABLE
up|$WORK/escaped/readme.txt
deep|$WORK/escaped/readme.txt
parent|$build/_Kesto_Packages/TGZ/readme.txt
TABLE

# Install rules that leave the staging tree by a new name or through a
# link, one component each.  The prefix of either mode (the staging root
# and "/", or an empty one below DESTDIR) gives the same paths.
while IFS='|' read -r component file reason; do
  for mode in "" "-D KESTO_SET_DESTDIR=ON -D KESTO_INSTALL_PREFIX="; do
    # shellcheck disable=SC2086
    kesto $mode -D "KESTO_INSTALL_PLIMO_PROJECTS=$build;Outside;$component;/"
    refused "$component${mode:+ (DESTDIR)}" "$file" \
      "file INSTALL cannot stage \"$file\": $reason outside the staging tree \"$root\"."
  done
done <<TABLE
renamed|$WORK/escaped.txt|it lies
link|$root/share/lnk/readme.txt|a symbolic link leads it
twice|$root/share/twice/readme.txt|a symbolic link leads it
TABLE
[ -e "$WORK/linked/readme.txt" ] && fail "installed through the link"
[ "$(cat "$WORK/linked/twice.txt")" = keep ] || fail "installed through the link it installed"

# The same rules run by an install script in the option store.
script="-D KESTO_INSTALL_PLIMO_PROJECTS= -D KESTO_INSTALL_SCRIPT=$build/plimo_install.plimo -D PLIMO_INSTALL_COMPONENT=up"
# shellcheck disable=SC2086
kesto $script -D "KESTO_INSTALLED_DIRECTORIES=$SRC;."
[ "$rc" = 0 ] || fail "script: $(cat err)"
grep -qxF "Kesto Warning: Leaving $WORK/escaped/readme.txt out of the package: its destination leads out of the staging directory $root" err ||
  fail "script: $(cat err)"
[ -e "$WORK/escaped" ] && fail "script: wrote $WORK/escaped"
unchanged "script"
# shellcheck disable=SC2086
kesto $script -D KESTO_SET_DESTDIR=ON -D KESTO_INSTALL_PREFIX=
refused "script (DESTDIR)" "$WORK/escaped/readme.txt" \
  "file INSTALL cannot stage \"$WORK/escaped/readme.txt\": it lies outside the staging tree \"$root\"."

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
