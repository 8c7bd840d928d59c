# include(Kesto) in a project with a library, a program, headers and two
# components, and no packager configuration of its own: "make package"
# gives the default archives, kesto -G DEB and -G RPM packages that the
# system tools read back, "make package_source" a source archive without
# the build tree and the repository, and the component helpers reach the
# installer.
. "$SRC/../../lib/project.sh"
# The modules document themselves.
"$PLIMO_BIN/plimo" --help-module-list >modules.txt 2>/dev/null || fail "module list"
for m in Kesto KestoComponent; do
  grep -qx $m modules.txt || fail "module list lacks $m"
  "$PLIMO_BIN/plimo" --help-module $m 2>/dev/null | grep -q "Defined in: .*/Modules/$m.plimo$" ||
    fail "no documentation of $m"
done
HOME=$WORK GIT_CONFIG_NOSYSTEM=1
export HOME GIT_CONFIG_NOSYSTEM

# A git work tree whose build directory lies inside it, the tree named
# through a link.
cp -R "$SRC" src && rm src/test.sh && echo "old notes" >src/notes.txt~ &&
  git init -q src && git -C src add -A &&
  git -C src -c user.name=dev -c user.email=dev@example.org commit -qm start &&
  ln -s src named || fail "work tree"
project_configure_dir "$WORK/named" src/build
K=$PLIMO_BIN/kesto
for f in KestoConfig.plimo KestoSourceConfig.plimo; do
  [ -f $f ] || fail "no $f"
done
grep -qxF 'set(KESTO_COMPONENTS_ALL "devel;runtime")' KestoConfig.plimo ||
  fail "components: $(cat KestoConfig.plimo)"

project_make package
pkg=greet-1.2.3-$(uname -s)
printf '%s\n' $pkg/bin/hello $pkg/include/greet.h $pkg/lib/libgreet.so >want
tar -tzf $pkg.tar.gz | grep -v '/$' | sort >got
diff want got || fail "tar.gz listing"
gzip -dc $pkg.tar.Z | tar -t | grep -v '/$' | sort >got
diff want got || fail "tar.Z listing"
[ -x $pkg.sh ] || fail "no self-extracting archive: $(ls)"
mkdir unpacked
sh ./$pkg.sh --prefix="$PWD/unpacked" --exclude-subdir --skip-license \
  >unpack.log 2>&1 || fail "$pkg.sh: $(cat unpack.log)"
[ -x unpacked/bin/hello ] || fail "$pkg.sh did not unpack: $(cat unpack.log)"
grep -q "No license was given" $pkg.sh || fail "no license in $pkg.sh"

# Packages read back by the system's tools; the summary went through the
# configuration file, which kesto reads a second time, with its quotes,
# semicolon, dollar and at sign.
"$K" -G DEB >deb.log 2>&1 || fail "DEB: $(cat deb.log)"
dpkg-deb -I $pkg.deb >info || fail "dpkg-deb -I"
for line in "Package: greet" "Version: 1.2.3" "Maintainer: greet developers"; do
  grep -qxF " $line" info || fail "no '$line' in: $(cat info)"
done
dpkg-deb -c $pkg.deb | awk '{print $6}' | grep -v '/$' | sort >got
printf '%s\n' ./usr/bin/hello ./usr/include/greet.h ./usr/lib/libgreet.so |
  diff - got || fail "deb contents"
"$K" -G RPM >rpm.log 2>&1 || fail "RPM: $(cat rpm.log)"
rpm -qpil $pkg.rpm >info 2>&1 || fail "rpm -qpil: $(cat info)"
for line in "Name        : greet" "Version     : 1.2.3" \
  "Vendor      : greet developers" \
  'Summary     : Greets; says "hi" for $5 @ home' \
  /usr/bin/hello /usr/include/greet.h /usr/lib/libgreet.so; do
  grep -qxF "$line" info || fail "no '$line' in: $(cat info)"
done

# One archive per component on request (a component outside the groups
# would be in no archive of a group).
"$K" -G TGZ -D KESTO_ARCHIVE_COMPONENT_INSTALL=ON \
  -D KESTO_COMPONENTS_IGNORE_GROUPS=ON >comp.log 2>&1 ||
  fail "components: $(cat comp.log)"
[ "$(tar -tzf $pkg-devel.tar.gz | grep -v '/$')" = include/greet.h ] ||
  fail "devel archive"
[ "$(tar -tzf $pkg-runtime.tar.gz | grep -v '/$' | sort | tr '\n' ' ')" = \
  "bin/hello lib/libgreet.so " ] || fail "runtime archive"

# The helpers' settings, before and after include(Kesto), in the installer
# script (a makensis that keeps the script).
mkdir fake
cat >fake/makensis <<EOF
#!/bin/sh
[ "\$1" = -VERSION ] && { echo v2.46; exit 0; }
cp "\$1" "$WORK/got.nsi"
out=\$(sed -n 's/^ *OutFile "\(.*\)"\$/\1/p' "\$1")
printf MZ >"\$out"
EOF
chmod 755 fake/makensis
PATH=$PWD/fake:$PATH "$K" -G NSIS >nsis.log 2>&1 || fail "NSIS: $(cat nsis.log)"
for line in 'Section "Runtime files" runtime' 'SectionGroup /e "Development" development' \
  'Section "Headers" devel'; do
  grep -qF "$line" "$WORK/got.nsi" || fail "no '$line' in the installer script"
done
grep -q 'MUI_DESCRIPTION_TEXT ${runtime} "The library and the program"' "$WORK/got.nsi" ||
  fail "description"
grep -q 'InstType "Everything"' "$WORK/got.nsi" || fail "install type: $(grep InstType "$WORK/got.nsi")"

project_make package_source
tar -tzf greet-1.2.3-Source.tar.gz | grep -v '/$' | sort >got
printf '%s\n' PlimoLists.txt greet.c hello.c include/PlimoLists.txt \
  include/greet.h | sed 's|^|greet-1.2.3-Source/|' | diff - got ||
  fail "source archive"

# A project's own values stay; a text takes one argument.  Built in its
# source directory, whose source archive leaves out the files plimo wrote,
# what testing, installing and packaging left at the top, and its own
# earlier packages.
mkdir "$WORK/own" && cd "$WORK/own" || exit 1
cat >PlimoLists.txt <<'EOF'
project(own NONE)
set(KESTO_GENERATOR ZIP)
set(KESTO_PACKAGE_DESCRIPTION "Its own text.")
include(Kesto)
include(Vardo)
EOF
"$PLIMO_BIN/plimo" . >../own.log 2>&1 || fail "own: $(cat ../own.log)"
for line in 'set(KESTO_GENERATOR "ZIP")' 'set(KESTO_PACKAGE_VERSION "0.1.1")' \
  'set(KESTO_PACKAGE_DESCRIPTION "Its own text.")' \
  'set(KESTO_PACKAGE_FILE_NAME "own-0.1.1-'"$(uname -s)"'")'; do
  grep -qxF "$line" KestoConfig.plimo || fail "no '$line' in: $(cat KestoConfig.plimo)"
done
grep -q "DESCRIPTION_FILE" KestoConfig.plimo && fail "a description file besides the text"
mkdir -p Testing/Temporary doc/Testing && echo log >Testing/Temporary/LastTest.log &&
  echo kept >doc/Testing/notes.txt && echo /x >install_manifest.txt &&
  echo log >PlimoOutput.log && echo zip >"own-0.1.1-$(uname -s).zip" || exit 1
for run in 1 2; do
  "$K" --config KestoSourceConfig.plimo -G TGZ >../own.log 2>&1 || fail "$(cat ../own.log)"
done
[ "$(tar -tzf own-0.1.1-Source.tar.gz | grep -v '/$' | sort | tr '\n' ' ')" = \
  "own-0.1.1-Source/PlimoLists.txt own-0.1.1-Source/doc/Testing/notes.txt " ] ||
  fail "in-source archive: $(tar -tzf own-0.1.1-Source.tar.gz)"
echo 'kesto_add_component(x DISPLAY_NAME X Y)' >>"$WORK/own/PlimoLists.txt"
"$PLIMO_BIN/plimo" . >../own.log 2>&1 && fail "a second word of a text accepted"
grep -q 'kesto_add_component given unknown argument "Y"' ../own.log ||
  fail "$(cat ../own.log)"
exit 0
