# include(Vardo) makes its tool entries advanced: "plimo -L" shows the
# project's own options with SITE and BUILDNAME, "-LA" the tools too.
. "$SRC/../lib/project.sh"
mkdir src
cat >src/PlimoLists.txt <<'LISTS'
project(Site C)
include(Vardo)
option(SITE_FAST "Build the fast variant." OFF)
LISTS
tools="MAKECOMMAND UPDATE_COMMAND UPDATE_TYPE UPDATE_OPTIONS CVSCOMMAND
  SVNCOMMAND BZRCOMMAND GITCOMMAND HGCOMMAND SCPCOMMAND MEMORYCHECK_COMMAND
  MEMORYCHECK_COMMAND_OPTIONS MEMORYCHECK_SUPPRESSIONS_FILE COVERAGE_COMMAND
  VARDO_TESTING_TIMEOUT"

project_configure_dir "$WORK/src" build -L
sed '1,/^-- Cache values$/d' configure.log | sed 's/:.*//' >shown
for entry in SITE_FAST BUILD_TESTING SITE BUILDNAME; do
  grep -qx $entry shown || fail "plimo -L does not show $entry: $(cat configure.log)"
done
for entry in $tools; do
  grep -qx $entry shown && fail "plimo -L shows the tool entry $entry"
  grep -q "^$entry:" PlimoCache.txt || fail "no cache entry $entry"
done
"$PLIMO_BIN/plimo" -LA . >all.log 2>&1 || fail "plimo -LA: $(cat all.log)"
for entry in $tools SITE BUILDNAME; do
  grep -q "^$entry:" all.log || fail "plimo -LA does not show $entry: $(cat all.log)"
done
exit 0
