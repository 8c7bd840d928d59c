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
for g in DEB NSIS RPM STGZ TBZ2 TGZ TZ ZIP; do
  grep -q "^  $g  *= " out || fail "--help lacks generator $g"
done
[ "$(grep -n '^  [A-Z0-9]*  *= ' out | sed 's/ *=.*//; s/.*  //' | tr '\n' ' ')" = "DEB NSIS RPM STGZ TBZ2 TGZ TZ ZIP " ] ||
  fail "generators out of order"

kesto_run --help-full full.txt
[ "$rc" = 0 ] && [ ! -s out ] && [ ! -s err ] || fail "--help-full: $rc $(cat err)"
grep -q 'Packaging driver provided by Plimo' full.txt || fail "--help-full name"
grep -q 'Null Soft Installer' full.txt || fail "--help-full generators"
grep -q 'See Also' full.txt || fail "--help-full see also"
kesto_run --help-man kesto.1
[ "$rc" = 0 ] && head -n 1 kesto.1 | grep -q '^\.TH kesto 1' || fail "--help-man: $(head -n 1 kesto.1)"
kesto_run --help-html kesto.html
[ "$rc" = 0 ] && grep -q '<html' kesto.html || fail "--help-html"
# Without a file name the whole documentation goes to standard output, as
# plimo's does, with plimo's sections for the scripts kesto reads.
kesto_run --help-full
[ "$rc" = 0 ] && [ ! -s err ] || fail "--help-full alone: $rc $(cat err)"
grep -q 'Packaging driver provided by Plimo' out || fail "--help-full alone: $(head out)"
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

# The Kesto module's help leads to the settings of each kind of package,
# and each place it names exists.
kesto_root
"$PLIMO_BIN/plimo" --help-module Kesto >out 2>err || fail "--help-module Kesto: $(cat err)"
for ref in "plimo --help-module KestoDeb" "plimo --help-module KestoRPM" "KESTO_NSIS_*: the installer template NSIS.template.in"; do
  grep -qF "$ref" out || fail "Kesto help lacks: $ref"
done
for module in KestoDeb KestoRPM; do
  "$PLIMO_BIN/plimo" --help-module $module | grep -q "KESTO_PACKAGING_INSTALL_PREFIX" || fail "$module help"
done
grep -q '@KESTO_NSIS_DISPLAY_NAME@' "$PLIMO_ROOT/Modules/NSIS.template.in" || fail "NSIS template"
exit 0
