# Staging of project installs: the errors found before any build runs.
. "$SRC/../lib/kesto.sh"
kesto_root
mkdir build
base() {
  cat <<CFG
set(KESTO_PACKAGE_NAME demo)
set(KESTO_PACKAGE_VERSION 1.0)
set(KESTO_PACKAGE_FILE_NAME demo-1.0)
set(KESTO_PACKAGE_DIRECTORY "$WORK/pkg")
set(KESTO_PACKAGE_DESCRIPTION "A demo.")
CFG
}
E="Kesto Error: "
FAILED="${E}Error when generating package: demo"
# configuration lines | expected standard error (\n for a line break)
while IFS='|' read -r lines want_err; do
  [ -n "$lines" ] || continue
  { base; printf '%b\n' "$lines"; } >c.plimo
  kesto_run --config c.plimo -G TGZ
  [ "$rc" = 1 ] || fail "$lines: exit $rc"
  [ "$(cat err)" = "$(printf '%b' "$want_err")" ] || fail "$lines: stderr
$(cat err)"
  [ -e pkg/demo-1.0.tar.gz ] && fail "$lines: packaged"
done <<TABLE
set(KESTO_INSTALL_PLIMO_PROJECTS "$WORK/build;demo;ALL;/")|${E}KESTO_INSTALL_PLIMO_PROJECTS is specified, but KESTO_PLIMO_GENERATOR is not. KESTO_PLIMO_GENERATOR is required to install the project.\n$FAILED
set(KESTO_INSTALL_PLIMO_PROJECTS "$WORK/build;demo;ALL")\nset(KESTO_PLIMO_GENERATOR "Unix Makefiles")|${E}Not enough items on list: KESTO_INSTALL_PLIMO_PROJECTS. KESTO_INSTALL_PLIMO_PROJECTS should hold quadruplet of install directory, install project name, install component, and install subdirectory.\n$FAILED
set(KESTO_INSTALL_PLIMO_PROJECTS "$WORK/build;demo;ALL;/")\nset(KESTO_PLIMO_GENERATOR "No Such Generator")|${E}Cannot create generator named by KESTO_PLIMO_GENERATOR: No Such Generator\n$FAILED
set(KESTO_INSTALL_PLIMO_PROJECTS "$WORK/build;demo;ALL;/")\nset(KESTO_PLIMO_GENERATOR "")|${E}Cannot create generator named by KESTO_PLIMO_GENERATOR: \n$FAILED
TABLE

# An empty project list stages nothing and is no error.
kesto_tree tree
{ base; echo "set(KESTO_INSTALL_PLIMO_PROJECTS \"\")"
  echo "set(KESTO_INSTALLED_DIRECTORIES \"$WORK/tree;.\")"; } >c.plimo
kesto_run --config c.plimo -G TGZ
[ "$rc" = 0 ] || fail "empty project list: $(cat err)"
exit 0
