# Every module a project includes, used as a project uses it: after the
# first build a second make neither configures again nor runs a compiler
# or a generator, and neither does a make after configuring again.  The
# second make scans again what included a header generated after its scan
# (stamp.h, a dependency of an object the depend step does not make
# first); a third does nothing at all.
. "$SRC/../../lib/project.sh"

# Each module of the module list is used by the fixture, save those that
# only kesto reads.
"$PLIMO_BIN/plimo" --help-module-list | sed 1d >"$WORK/modules.txt"
for m in $(cat "$WORK/modules.txt"); do
  case $m in
    KestoDeb|KestoRPM|KestoZIP|FindPackageHandleStandardArgs|FindPackageMessage) continue ;;
    Find*) grep -q "^ *find_package(${m#Find}[ )]" "$SRC/PlimoLists.txt" ;;
    Use*) grep -qi "^ *include(\${${m#Use}_USE_FILE})" "$SRC/PlimoLists.txt" ||
      grep -q "^ *include($m)" "$SRC/PlimoLists.txt" ;;
    *) grep -q "^ *include($m)" "$SRC/PlimoLists.txt" ;;
  esac || fail "the fixture does not use $m"
done

# A working copy for the Subversion commands.
svnadmin create "$WORK/repo" || fail "svnadmin"
svn_q() { svn --non-interactive --config-dir "$WORK/svnconfig" -q "$@"; }
svn_q mkdir -m "Make the trunk" "file://$WORK/repo/trunk" &&
  svn_q checkout "file://$WORK/repo/trunk" "$WORK/wc" || fail "svn checkout"

# quiet_make WHICH [SCANS]: a make that only says that each target is
# built (and, given SCANS, that it scans a target's dependencies).
quiet_make() {
  project_make
  other=$(grep -v '^\[ *[0-9]*%\] Built target ' make.log |
    { [ -n "$2" ] && grep -v '^Scanning dependencies of target ' || cat; })
  [ -z "$other" ] || fail "$1 make did work:
$other"
}
project_configure -DWC="$WORK/wc"
project_make -j6
quiet_make second scans
quiet_make third
"$PLIMO_BIN/plimo" . >again.log 2>&1 || fail "configure again: $(cat again.log)"
quiet_make "after configuring again, a"
exit 0
