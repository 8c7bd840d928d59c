# Staging by install commands and install scripts, and the names and the
# description a run computes.
. "$SRC/../lib/kesto.sh"
kesto_root
kesto_tree tree
T=pkg/_Kesto_Packages/TGZ
base() {
  cat <<CFG
set(KESTO_PACKAGE_NAME demo)
set(KESTO_PACKAGE_VERSION 1.0)
set(KESTO_PACKAGE_FILE_NAME demo-1.0)
set(KESTO_PACKAGE_DIRECTORY "$WORK/pkg")
set(KESTO_PACKAGE_DESCRIPTION "A demo.")
CFG
}

# Commands run without a shell, in order, until one fails.
{ base; cat; } >c.plimo <<CFG
set(KESTO_INSTALL_COMMANDS "touch $WORK/one;;sh -c \\"echo out-of-two && exit 2\\";touch $WORK/three")
CFG
kesto_run --config c.plimo -G TGZ
[ "$rc" = 1 ] || fail "failing command: exit $rc"
[ -f one ] && [ ! -f three ] || fail "commands after the failure ran"
log=$WORK/$T/InstallOutput.log
printf '%s\n' "Kesto Error: Problem running install command: sh -c \"echo out-of-two && exit 2\"" \
  "Please check $log for errors" "Kesto Error: Error when generating package: demo" | diff - err ||
  fail "failing command messages"
printf '%s\n' '# Run command: sh -c "echo out-of-two && exit 2"' '# Output:' 'out-of-two' '' | diff - "$log" ||
  fail "InstallOutput.log"

# No shell: a redirection reaches the program as words.  The commands see
# the staging directory in PLIMO_INSTALL_PREFIX and an empty DESTDIR.
{ base; cat; } >c.plimo <<CFG
set(KESTO_INSTALL_COMMANDS "echo hi > $WORK/redirected;sh -c \\"env > $WORK/env.txt && mkdir -p \\\$PLIMO_INSTALL_PREFIX/x && touch \\\$PLIMO_INSTALL_PREFIX/x/f\\"")
CFG
DESTDIR=/inherited kesto_run --config c.plimo -G TGZ
[ "$rc" = 0 ] || fail "commands: $(cat err)"
[ -e redirected ] && fail "a shell ran the command"
grep -qx "PLIMO_INSTALL_PREFIX=$WORK/$T/demo-1.0/" env.txt || fail "PLIMO_INSTALL_PREFIX: $(grep PLIMO env.txt)"
grep -qx "DESTDIR=" env.txt || fail "DESTDIR: $(grep DESTDIR env.txt)"
tar -tzf pkg/demo-1.0.tar.gz | grep -qx 'demo-1.0/x/f' || fail "staged by a command"

# DESTDIR mode: DESTDIR is the staging root, the prefix stays out of it.
printf 'set(KESTO_SET_DESTDIR i_on)\n' >>c.plimo
kesto_run --config c.plimo -G TGZ
grep -qx "DESTDIR=$WORK/$T/demo-1.0" env.txt || fail "DESTDIR mode: $(grep DESTDIR env.txt)"
grep -qx "PLIMO_INSTALL_PREFIX=$WORK/$T/demo-1.0" env.txt || fail "DESTDIR mode prefix"

# Install scripts run in the option store: they see the options and the
# staging directory, and what they define stays for the run.
cat >s1.plimo <<'S'
file(WRITE "${PLIMO_INSTALL_PREFIX}/s/version" "${KESTO_PACKAGE_VERSION}|${PLIMO_CURRENT_BINARY_DIR}")
set(FROM_S1 yes)
S
cat >s2.plimo <<S
file(WRITE "$WORK/s2.txt" "\${FROM_S1}|\${KESTO_PACKAGE_DESCRIPTION}|\${PLIMO_CURRENT_SOURCE_DIR}")
S
printf 'one\n<two> & "three"\r\n'"'four'"'\n' >desc.txt
cat >s.plimo <<CFG
set(KESTO_PACKAGE_NAME demo)
set(KESTO_PACKAGE_VERSION_MAJOR 2)
set(KESTO_PACKAGE_VERSION_MINOR 8)
set(KESTO_PACKAGE_VERSION_PATCH 4)
set(KESTO_PACKAGE_FILE_NAME demo)
set(KESTO_PACKAGE_DIRECTORY "$WORK/pkg")
set(KESTO_PACKAGE_DESCRIPTION_FILE "$WORK/desc.txt")
set(KESTO_INSTALL_SCRIPT "$WORK/s1.plimo;;$WORK/s2.plimo")
set(KESTO_INSTALL_COMMANDS "")
set(PLIMO_CURRENT_SOURCE_DIR /kept)
CFG
kesto_run --config s.plimo -G TGZ
[ "$rc" = 0 ] || fail "scripts: $(cat err)"
kesto_norm out >got
printf '%s\n' "Kesto: Create package using TGZ" "Kesto: Install projects" \
  "Kesto: - Install scripts: <WORK>/s1.plimo;;<WORK>/s2.plimo" \
  "Kesto: - Install script: <WORK>/s1.plimo" "Kesto: - Install script: <WORK>/s2.plimo" \
  "Kesto: Create package" "Kesto: - package: <WORK>/pkg/demo.tar.gz generated." | diff - got ||
  fail "script run messages"
tar -xzf pkg/demo.tar.gz demo/s/version -O | kesto_norm /dev/stdin >got
[ "$(cat got)" = "2.8.4|<WORK>/pkg/_Kesto_Packages/TGZ/demo/" ] || fail "script saw: $(cat got)"
want=$(printf 'yes|one\n&lt;two&gt; &amp; &quot;three&quot;\n&apos;four&apos;\n|/kept')
[ "$(cat s2.txt)" = "$want" ] || fail "description: $(cat s2.txt)"

# A directly set description wins, but the file must still exist.
printf 'set(KESTO_PACKAGE_DESCRIPTION "direct")\n' >>s.plimo
kesto_run --config s.plimo -G TGZ
grep -q '^yes|direct|' s2.txt || fail "direct description: $(cat s2.txt)"
sed -i "s|$WORK/desc.txt|$WORK/nodesc.txt|" s.plimo
kesto_run --config s.plimo -G TGZ
[ "$rc" = 1 ] && grep -qx "Kesto Error: Cannot find description file name: \[$WORK/nodesc.txt\]" err ||
  fail "missing description file: $(cat err)"

# A script error or a missing script fails the run.
cat >bad.plimo <<CFG
set(KESTO_PACKAGE_NAME demo)
set(KESTO_PACKAGE_VERSION 1)
set(KESTO_PACKAGE_FILE_NAME demo)
set(KESTO_PACKAGE_DIRECTORY "$WORK/pkg")
set(KESTO_PACKAGE_DESCRIPTION "d")
set(KESTO_INSTALL_COMMANDS "")
set(KESTO_INSTALL_SCRIPT "$WORK/missing.plimo")
CFG
kesto_run --config bad.plimo -G TGZ
[ "$rc" = 1 ] && [ "$(cat err)" = "Kesto Error: Error when generating package: demo" ] ||
  fail "missing script: $rc $(cat err)"

# Missing names and an empty staging tree.
for case in "KESTO_PACKAGE_FILE_NAME|KESTO_PACKAGE_FILE_NAME not specified" \
            "KESTO_PACKAGE_DIRECTORY|KESTO_PACKAGE_DIRECTORY not specified" \
            "KESTO_PACKAGE_DESCRIPTION|Project description not specified. Please specify KESTO_PACKAGE_DESCRIPTION or KESTO_PACKAGE_DESCRIPTION_FILE." \
            "KESTO_INSTALL_SCRIPT|Cannot find any files in the packaging tree"; do
  var=${case%%|*} msg=${case#*|}
  grep -v "^set($var " bad.plimo >m.plimo
  (cd tree && "$K" --config ../m.plimo -G TGZ >../out 2>../err); rc=$?
  printf '%s\n' "Kesto Error: $msg" "Kesto Error: Error when generating package: demo" | diff - err ||
    fail "without $var"
done
exit 0
