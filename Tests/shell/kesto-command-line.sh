# kesto's command line: exit status and exact standard error for each
# outcome, and that the first argument that is no option ends the options
# with a warning naming what was ignored.
. "$SRC/../lib/kesto.sh"
kesto_root
kesto_tree tree
kesto_config cfg.plimo "$WORK/tree" </dev/null
printf 'set(KESTO_PACKAGE_VERSION 1.0)\n' >noname.plimo
printf 'set(KESTO_PACKAGE_NAME n)\nset(KESTO_PACKAGE_VERSION_MAJOR 1)\n' >noversion.plimo
printf 'set(KESTO_PACKAGE_NAME n)\nset(KESTO_PACKAGE_VERSION 1)\n' >noinstall.plimo

E="Kesto Error: "
NOGEN="${E}Kesto generator not specified"
U="Kesto Warning: Ignored the unknown argument"
# expected status | expected standard error (\n for a line break) | arguments
while IFS='|' read -r want_rc want_err args; do
  [ -n "$want_rc" ] || continue
  eval "set -- $args"
  kesto_run "$@"
  got=$(kesto_norm err)
  want=$(printf '%b' "$want_err")
  [ "$rc" = "$want_rc" ] || fail "kesto $args: exit $rc, expected $want_rc: $got"
  [ "$got" = "$want" ] || fail "kesto $args: stderr
$got
expected
$want"
done <<TABLE
1|$NOGEN|
1|${E}Cannot find Kesto config file: "missing.plimo"|--config missing.plimo
1|${E}Option -G needs a value|-G
1|${E}Option --config needs a value|-V --config
1|${E}Option -D needs a value|-D
1|${E}Please specify Kesto definitions as: KEY=VALUE|-D FOO
1|${E}Please specify Kesto definitions as: KEY=VALUE|-D FOO --help
1|$U "extra" and every argument after it: -G TGZ\n$NOGEN|extra -G TGZ
1|$U "--bogus" and every argument after it: -G TGZ --config cfg.plimo\n$NOGEN|--bogus -G TGZ --config cfg.plimo
1|$U "-DKESTO_GENERATOR=TGZ"\n$NOGEN|-DKESTO_GENERATOR=TGZ
1|$U "--config=cfg.plimo" and every argument after it: -G TGZ\n$NOGEN|--config=cfg.plimo -G TGZ
0|$U ""|--config cfg.plimo -G TGZ ''
1|${E}Cannot initialize Kesto generator: NOPE|--config cfg.plimo -G 'NOPE;TGZ'
1|${E}Cannot initialize Kesto generator: tgz|--config cfg.plimo -G tgz
1|${E}Kesto project name not specified|--config noname.plimo -G TGZ
1|${E}Kesto project version not specified\nSpecify KESTO_PACKAGE_VERSION, or KESTO_PACKAGE_VERSION_MAJOR, KESTO_PACKAGE_VERSION_MINOR, and KESTO_PACKAGE_VERSION_PATCH.|--config noversion.plimo -G TGZ
1|${E}Please specify build tree of the project that uses Plimo using KESTO_INSTALL_PLIMO_PROJECTS, specify KESTO_INSTALL_COMMANDS, or specify KESTO_INSTALLED_DIRECTORIES.|--config noinstall.plimo -G TGZ
0||--config cfg.plimo -G TGZ
0||--help -D FOO=1
TABLE

# No packaging after a failed parse or for help, whatever the order.
rm -rf "$WORK/pkg"
kesto_run --config cfg.plimo -G TGZ -D FOO
[ -e pkg ] && fail "a bad -D still packaged"
kesto_run -G TGZ --config cfg.plimo --version
[ "$(cat out)" = "kesto version $("$PLIMO_BIN/plimo" --version | sed -n 's/^plimo version //p')" ] ||
  fail "--version: $(cat out)"
[ -e pkg/demo-1.0.tar.gz ] && fail "--version packaged"

# A repeated option keeps its last value; -D wins over -G.
rm -rf "$WORK/pkg"
kesto_run --config cfg.plimo -G ZIP -G TGZ
[ "$rc" = 0 ] && [ -f "$WORK/pkg/demo-1.0.tar.gz" ] && [ ! -e "$WORK/pkg/demo-1.0.zip" ] ||
  fail "-G ZIP -G TGZ: $(cat err)"
rm -rf "$WORK/pkg"
kesto_run --config cfg.plimo -G TGZ -D KESTO_GENERATOR=ZIP
[ "$rc" = 0 ] && [ -f "$WORK/pkg/demo-1.0.zip" ] && [ ! -e "$WORK/pkg/demo-1.0.tar.gz" ] ||
  fail "-D over -G: $(cat err)"

# Verbose and debug lines.
kesto_run -V
sed -n 1,2p out >first
printf 'Kesto: Enable Verbose\nKesto Verbose: Read Kesto config file: \n' | cmp -s - first ||
  fail "-V: $(cat out)"
kesto_run --config cfg.plimo -G TGZ
grep -q "Verbose" out && fail "verbose lines without -V"
kesto_run --debug --config cfg.plimo -G TGZ
head -n 1 out | grep -Eq '^Kesto: kestomain\.cxx:[0-9]+ Enable Debug$' || fail "--debug: $(head -n 1 out)"
grep -q "Verbose" out && fail "--debug shows verbose lines"
grep -Eq '^[A-Za-z]+\.cxx:[0-9]+ plKestoTGZGenerator::SetOption\(KESTO_GENERATOR, TGZ\)$' out ||
  fail "--debug: no SetOption line"
exit 0
