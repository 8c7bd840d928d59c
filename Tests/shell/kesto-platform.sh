# The module directory's platform scripts run under kesto with no build
# tree: they define the system variables, report nothing, write no file
# and start no program (kesto asks the system for the host's uname, and
# no compiler is asked for a library folder).
. "$SRC/../lib/kesto.sh"
kesto_root
kesto_tree tree
cat >dump.plimo <<S
file(WRITE "$WORK/vars" "\${PLIMO_SYSTEM_NAME}|\${PLIMO_HOST_SYSTEM_NAME}|\${PLIMO_HOST_SYSTEM_VERSION}|\${PLIMO_HOST_SYSTEM_PROCESSOR}|\${UNIX}")
S
kesto_config cfg.plimo "$WORK/tree" <<CFG
set(KESTO_INSTALL_SCRIPT "$WORK/dump.plimo")
CFG
# Stand-ins that note each run before the real program.
mkdir spy
for p in uname gcc; do
  printf '#!/bin/sh\necho %s >>"%s/ran"\nPATH="%s" exec %s "$@"\n' \
    "$p" "$WORK" "$PATH" "$p" >"spy/$p"
  chmod 755 "spy/$p"
done
ls -A >before
PATH="$WORK/spy:$PATH" kesto_run --config cfg.plimo -G TGZ
[ "$rc" = 0 ] || fail "exit $rc: $(cat err)"
[ -s err ] && fail "stderr: $(cat err)"
[ "$(cat vars)" = "$(uname -s)|$(uname -s)|$(uname -r)|$(uname -m)|1" ] ||
  fail "system variables: $(cat vars) for $(uname -s -r -m)"
[ -e ran ] && fail "programs run for the platform: $(cat ran)"
ls -A | grep -vx 'pkg\|vars\|out\|err' | diff before - ||
  fail "files written beside the run"
exit 0
