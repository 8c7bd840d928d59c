# The module directory's platform scripts run under kesto with no build
# tree: they define the system variables, report nothing and write no file.
. "$SRC/../lib/kesto.sh"
kesto_root
kesto_tree tree
cat >dump.plimo <<S
file(WRITE "$WORK/vars" "\${PLIMO_SYSTEM_NAME}|\${PLIMO_HOST_SYSTEM_NAME}|\${UNIX}")
S
kesto_config cfg.plimo "$WORK/tree" <<CFG
set(KESTO_INSTALL_SCRIPT "$WORK/dump.plimo")
CFG
ls -A >before
kesto_run --config cfg.plimo -G TGZ
[ "$rc" = 0 ] || fail "exit $rc: $(cat err)"
[ -s err ] && fail "stderr: $(cat err)"
[ "$(cat vars)" = "$(uname -s)|$(uname -s)|1" ] || fail "system variables: $(cat vars)"
ls -A | grep -vx 'pkg\|vars\|out\|err' | diff before - || fail "files written beside the run"
exit 0
