# kesto's help options print the documentation and read no script.
. "$SRC/../lib/kesto.sh"
# A module root without the platform scripts: help must not need them.
mkdir -p bare/Modules && : >bare/Modules/Plimo.plimo
PLIMO_ROOT=$WORK/bare
export PLIMO_ROOT

kesto_run --help
[ "$rc" = 0 ] && [ ! -s err ] || fail "--help: $rc $(cat err)"
grep -q 'kesto -G <generator> \[options\]' out || fail "--help usage: $(cat out)"
grep -q -- '--config <config file>' out || fail "--help options"
generators=$(sed -n 's/^  \([A-Z0-9]*\)  *= .*/\1/p' out | tr '\n' ' ')
[ "$generators" = "DEB NSIS RPM STGZ TBZ2 TGZ TZ ZIP " ] ||
  fail "generators: $generators"

kesto_run --help-full full.txt
[ "$rc" = 0 ] && [ ! -s out ] && [ ! -s err ] || fail "--help-full: $rc $(cat err)"
# The full help lists the generators, and the file holds what standard
# output gets.
for g in $generators; do
  grep -qx "  $g" full.txt || fail "--help-full lacks generator $g"
done
kesto_run --help-man kesto.1
[ "$rc" = 0 ] && head -n 1 kesto.1 | grep -q '^\.TH kesto 1' || fail "--help-man: $(head -n 1 kesto.1)"
kesto_run --help-html kesto.html
[ "$rc" = 0 ] && grep -q '<html' kesto.html || fail "--help-html"
# Without a file name the whole documentation goes to standard output, as
# plimo's does, with plimo's sections for the scripts kesto reads.
kesto_run --help-full
[ "$rc" = 0 ] && [ ! -s err ] || fail "--help-full alone: $rc $(cat err)"
cmp -s out full.txt || fail "--help-full alone differs from the file"
for section in "Properties on Targets" "Compatibility Commands" "Standard Plimo Modules"; do
  grep -A3 -x "$section" out | grep -q '[a-z]' || fail "--help-full: empty $section"
done
grep -q '^  install_files$' out || fail "--help-full: no compatibility command"
grep -q '^  VERSION$' out || fail "--help-full: no target property"
kesto_run --help-man
[ "$rc" = 0 ] && [ ! -s err ] && head -n 1 out | grep -q '^\.TH kesto 1' || fail "--help-man alone: $rc $(head -n 1 out)"
kesto_run --help-html
[ "$rc" = 0 ] && grep -q '<html' out || fail "--help-html alone: $rc $(cat err)"
[ ! -e pkg ] && [ ! -e _Kesto_Packages ] || fail "help packaged"

kesto_run --version
[ "$rc" = 0 ] && grep -q '^kesto version ' out || fail "--version: $(cat out)"

# The generators --help lists are the ones -G creates; another name is
# refused.  (The configuration lacks the file name, so none packages.)
kesto_root
mkdir -p tree && : >tree/f
printf 'set(KESTO_PACKAGE_NAME demo)\nset(KESTO_PACKAGE_VERSION 1.0)\nset(KESTO_INSTALLED_DIRECTORIES "%s/tree;.")\n' \
  "$WORK" >c.plimo
for g in $generators; do
  kesto_run -G $g --config c.plimo
  grep -qx "Kesto: Create package using $g" out || fail "-G $g: $(cat out err)"
done
kesto_run -G BOGUS --config c.plimo
[ "$rc" = 1 ] && grep -q "Cannot initialize Kesto generator: BOGUS" err ||
  fail "-G BOGUS: $rc $(cat err)"

# Each place the Kesto module's help sends the reader to exists: the
# module named for a kind of package documents its variables, and the
# NSIS template names its own.
"$PLIMO_BIN/plimo" --help-module Kesto >out 2>err || fail "--help-module Kesto: $(cat err)"
refs=$(sed -n 's/.* \(KESTO_[A-Z_]*\)\* and the others: plimo --help-module \([A-Za-z]*\)$/\1 \2/p' out)
[ "$(echo "$refs" | wc -l)" = 2 ] || fail "Kesto help references: $refs"
echo "$refs" | while read -r prefix module; do
  "$PLIMO_BIN/plimo" --help-module "$module" >mod.txt 2>err ||
    fail "--help-module $module: $(cat err)"
  grep -q "^ *$prefix" mod.txt || fail "$module documents no $prefix*"
done || exit 1
template=$(sed -n 's/.*the installer template \([^ ]*\) in the$/\1/p' out)
grep -q "@KESTO_NSIS_[A-Z_]*@" "$PLIMO_ROOT/Modules/$template" ||
  fail "NSIS template $template"
exit 0
