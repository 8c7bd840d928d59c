# A generated build tree packaged by "make package", whole and per
# component, and a preinstall build that fails.
fail() { echo "FAIL: $*"; exit 1; }
mkdir build && cd build || exit 1
if ! "$PLIMO_BIN/plimo" "$SRC" >configure.log 2>&1; then
  fail "configure: $(cat configure.log)"
fi
make package >package.log 2>&1 || fail "make package: $(cat package.log)"
grep -q 'Run preinstall target for: Demo' package.log || fail "no preinstall: $(cat package.log)"
tar -tzf Demo-1.0.tar.gz | sort >list
printf 'Demo-1.0/bin/tool.sh\nDemo-1.0/share/doc/readme.txt\n' | diff - list || fail "listing"

# Per component: one archive each, entries relative to the component.
"$PLIMO_BIN/kesto" --config ./KestoConfig.plimo -D KESTO_ARCHIVE_COMPONENT_INSTALL=ON >kesto.log 2>&1 ||
  fail "component run: $(cat kesto.log)"
grep -q 'Install component: docs' kesto.log && grep -q 'Install component: runtime' kesto.log ||
  fail "component installs: $(cat kesto.log)"
[ "$(tar -tzf Demo-1.0-docs.tar.gz | grep -v '/$')" = "share/doc/readme.txt" ] || fail "docs archive"
[ "$(tar -tzf Demo-1.0-runtime.tar.gz | grep -v '/$')" = "bin/tool.sh" ] || fail "runtime archive"

# A tree whose preinstall build fails: the log names the command.
mkdir ../broken
"$PLIMO_BIN/kesto" --config ./KestoConfig.plimo \
  -D "KESTO_INSTALL_PLIMO_PROJECTS=$PWD/../broken;Demo;ALL;/" >broken.log 2>&1 && fail "broken tree packaged"
grep -q '^Kesto Error: Problem running install command: ' broken.log || fail "broken: $(cat broken.log)"
log=$PWD/_Kesto_Packages/TGZ/PreinstallOutput.log
grep -q "^# Directory: $PWD/../broken\$" "$log" || fail "PreinstallOutput.log: $(cat "$log")"
exit 0
