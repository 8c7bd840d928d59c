# The self-extracting installer: its header, its mode, and real runs of it.
. "$SRC/../lib/kesto.sh"
for tool in tar gzip tail; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: no $tool"; exit 77; }
done
kesto_root
kesto_tree tree
printf 'Use it well.\nLine two.\r\n' >license.txt
kesto_config cfg.plimo "$WORK/tree" <<CFG
set(KESTO_RESOURCE_FILE_LICENSE "$WORK/license.txt")
CFG
kesto_run --config cfg.plimo -G STGZ
[ "$rc" = 0 ] || fail "STGZ: $(cat err)"
sh=pkg/demo-1.0.sh
[ "$(stat -c %a $sh)" = 755 ] || fail "mode $(stat -c %a $sh)"
[ "$(stat -c %a pkg/_Kesto_Packages/STGZ/demo-1.0.sh)" = 755 ] || fail "work copy mode"

# The header names the first line of the archive, which runs to the end.
first=$(sed -n 's/.*tail -n +\([0-9]*\) .*/\1/p' $sh | head -n 1)
[ -n "$first" ] || fail "no tail line in the header"
head -n $((first - 1)) $sh | grep -q '###KESTO_HEADER_LENGTH###' && fail "placeholder left"
head -n $((first - 1)) $sh | grep -q '@KESTO_' && fail "unconfigured reference"
head -n 1 $sh | grep -qx '#!/bin/sh' || fail "first line"
tail -n +$first $sh | gzip -dc | tar -tf - | sort >list
printf 'bin/\nbin/tool\nshare/\nshare/doc/\nshare/doc/readme.txt\n' >want
grep -v '/$' want | diff - list || fail "listing: $(cat list)"

# Installs below the prefix, or into it with --exclude-subdir.
sh $sh --prefix="$WORK/inst" --skip-license >run.out 2>&1 || fail "run: $(cat run.out)"
[ -x inst/demo-1.0/bin/tool ] && cmp -s inst/demo-1.0/share/doc/readme.txt tree/share/doc/readme.txt ||
  fail "installed tree: $(cat run.out)"
sh $sh --prefix="$WORK/flat/new" --exclude-subdir --skip-license >run.out 2>&1 || fail "exclude-subdir"
[ -x flat/new/bin/tool ] || fail "exclude-subdir tree"
mkdir here && (cd here && sh ../$sh --skip-license >../run.out 2>&1) && [ -x here/demo-1.0/bin/tool ] ||
  fail "default prefix"

# The license must be accepted with "y"; "n" and the end of input refuse.
echo y | sh $sh --prefix="$WORK/yes" >run.out 2>&1 || fail "accepted license: $(cat run.out)"
grep -qx 'Use it well.' run.out && grep -qx 'Line two.' run.out || fail "license text: $(cat run.out)"
[ -x yes/demo-1.0/bin/tool ] || fail "install after yes"
echo n | sh $sh --prefix="$WORK/no" >run.out 2>&1 && fail "refused license installed"
sh $sh --prefix="$WORK/eof" </dev/null >run.out 2>&1 && fail "end of input installed"
[ -e no ] || [ -e eof ] && fail "a refused install created the target"
sh $sh --help >run.out 2>&1 || fail "--help"
grep -q -- '--exclude-subdir' run.out || fail "--help text"

# The control bytes of a license, and bytes that are not UTF-8, are shown
# written out as plimo's messages show them; the installer keeps the bytes.
printf 'Be \033[31mred\033[0m\a a\rb\n\302\233 \377 \303\251 tab\there\n' >ctl.txt
kesto_config ctl.plimo "$WORK/tree" <<CFG
set(KESTO_RESOURCE_FILE_LICENSE "$WORK/ctl.txt")
CFG
kesto_run --config ctl.plimo -G STGZ
[ "$rc" = 0 ] || fail "control bytes: $(cat err)"
echo n | sh $sh --prefix="$WORK/ctl" >run.out 2>&1
head -n 2 run.out >shown
printf '%s\n' 'Be \x1B[31mred\x1B[0m\x07 a\x0Db' "\\xC2\\x9B \\xFF $(printf '\303\251') tab	here" |
  diff - shown || fail "control bytes shown: $(od -c run.out | head)"
first=$(sed -n 's/.*tail -n +\([0-9]*\) .*/\1/p' $sh | head -n 1)
[ "$(head -n $((first - 1)) $sh | tr -dc '\033\007\233\377' | wc -c)" = 5 ] || fail "control bytes kept"

# Names, versions and a license that the shell would read as syntax: each
# value is read back as it is, nothing of it runs, and the files land in a
# directory of exactly that name.  (A file name cannot hold a backslash: the
# path functions read it as a slash.)
printf '%s\n' 'Pay $(touch INJ) `touch INJ` "$HOME" \n' ____kesto_license_end____ "it's" >hostile.txt
while IFS= read -r name; do
  rm -rf pkg inst
  kesto_config hostile.plimo "$WORK/tree" <<CFG
set(KESTO_RESOURCE_FILE_LICENSE "$WORK/hostile.txt")
CFG
  kesto_run --config hostile.plimo -G STGZ -D "KESTO_PACKAGE_FILE_NAME=$name" \
    -D "KESTO_PACKAGE_NAME=$name" -D "KESTO_PACKAGE_VERSION=\\$name\\"
  [ "$rc" = 0 ] || fail "$name: $(cat err)"
  sh "pkg/$name.sh" --help >run.out 2>&1 || fail "$name: --help: $(cat run.out)"
  grep -qxF "Installer of $name \\$name\\" run.out && grep -qxF "                    <dir>/$name" run.out ||
    fail "$name: --help: $(cat run.out)"
  echo y | sh "pkg/$name.sh" --prefix="$WORK/inst" >run.out 2>&1 || fail "$name: run: $(cat run.out)"
  head -n 3 run.out | diff hostile.txt - || fail "$name: license text"
  grep -qF "]: Unpacking to: $WORK/inst/$name" run.out || fail "$name: $(cat run.out)"
  [ -x "inst/$name/bin/tool" ] && [ "$(ls inst)" = "$name" ] || fail "$name: unpacked into: $(ls inst)"
  [ -z "$(find "$WORK" -name INJ)" ] || fail "$name: a command ran"
done <<'NAMES'
$(touch INJ)-1.0
a  b c-1.0
say "hi"-1.0
it's-1.0
tab	and-1.0
tick`touch INJ`-1.0
$HOME*-1.0
-n
NAMES

# Without a license option the license is empty: no question is asked.
kesto_config nolicense.plimo "$WORK/tree" </dev/null
kesto_run --config nolicense.plimo -G STGZ
sh pkg/demo-1.0.sh --prefix="$WORK/quiet" </dev/null >run.out 2>&1 || fail "no license: $(cat run.out)"

# A template of the project's module path: the line count, the placeholder
# twice, a reference to the at sign, Windows line ends.
mkdir mods
printf 'A\r\nB ###KESTO_HEADER_LENGTH### @KESTO_AT_SIGN@\r\n###KESTO_HEADER_LENGTH###' >mods/Kesto.STGZ_Header.sh.in
kesto_config own.plimo "$WORK/tree" <<CFG
set(KESTO_MODULE_PATH "$WORK/mods")
CFG
kesto_run --config own.plimo -G STGZ
[ "$rc" = 0 ] || fail "own template: $(cat err)"
[ "$(head -n 3 pkg/demo-1.0.sh)" = "A
B 4 @
4" ] || fail "own header: $(head -n 3 pkg/demo-1.0.sh | od -c)"
tail -n +4 pkg/demo-1.0.sh | gzip -dc | tar -tf - | grep -q '^bin/tool$' || fail "archive after own header"

# No template anywhere: initialisation fails.
mkdir empty-root
cp -R "$PLIMO_ROOT/Modules" empty-root/
rm empty-root/Modules/Kesto.STGZ_Header.sh.in
cp -R root/Modules/Platform empty-root/Modules/
PLIMO_ROOT=$WORK/empty-root kesto_run --config nolicense.plimo -G STGZ
[ "$rc" = 1 ] || fail "no template: exit $rc"
printf 'Kesto Error: Cannot find template file: \nKesto Error: Cannot initialize the generator STGZ\n' |
  diff - err || fail "no template message"
exit 0
