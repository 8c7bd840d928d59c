# include(Vardo) in a git work tree with a VardoConfig.plimo that names the
# dashboard stub: the configuration file and the cache entries it writes,
# "make Experimental" up to the submission, an update step against the
# upstream repository, a memory check with valgrind, and the password kept
# out of everything but the configuration file.  Then the older name
# include(Tolva), with BUILD_TESTING off and on, and the launchers.
. "$SRC/../../lib/project.sh"
HELPERS=$(cd "$SRC/../../helpers" && pwd)
unset http_proxy https_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY \
  ALL_PROXY NO_PROXY
# The modules document themselves.
"$PLIMO_BIN/plimo" --help-module-list >modules.txt 2>/dev/null || fail "module list"
for m in Vardo Tolva; do
  grep -qx $m modules.txt || fail "module list lacks $m"
  "$PLIMO_BIN/plimo" --help-module $m 2>/dev/null | grep -q "Defined in: .*/Modules/$m.plimo$" ||
    fail "no documentation of $m"
done
HOME=$WORK GIT_CONFIG_NOSYSTEM=1
GIT_AUTHOR_NAME=dev GIT_AUTHOR_EMAIL=dev@example.org
GIT_COMMITTER_NAME=dev GIT_COMMITTER_EMAIL=dev@example.org
export HOME GIT_CONFIG_NOSYSTEM GIT_AUTHOR_NAME GIT_AUTHOR_EMAIL \
  GIT_COMMITTER_NAME GIT_COMMITTER_EMAIL

python3 "$HELPERS/dashboard-stub.py" --root "$WORK" --log "$WORK/drop.log" \
  --port-file "$WORK/drop.port" --details --body ok &
STUB=$!
trap 'kill $STUB 2>/dev/null' EXIT
n=0
while [ ! -s "$WORK/drop.port" ]; do
  n=$((n + 1)); [ $n -gt 400 ] && fail "the stub did not start"; sleep 0.05
done
DASH_PORT=$(cat "$WORK/drop.port")
export DASH_PORT

# The project lives in a bare repository; src is a clone of it.
mkdir seed && cp "$SRC"/*.c "$SRC"/*.txt "$SRC"/*.plimo seed/ &&
  git init -q seed && git -C seed add -A && git -C seed commit -qm start &&
  git clone -q --bare seed upstream.git && git clone -q upstream.git src ||
  fail "repositories"

project_configure_dir "$WORK/src" build
ini=VardoConfiguration.ini
[ -f $ini ] || fail "no $ini"
git=$(command -v git)
for line in "SourceDirectory: $WORK/src" "BuildDirectory: $WORK/build" \
  "DropMethod: http" "DropSite: 127.0.0.1:$DASH_PORT" \
  "DropLocation: /submit.php?project=Dash" "DropSiteUser: builder" \
  "DropSitePassword: dash-s3cret" "IsRindle: TRUE" \
  "NightlyStartTime: 00:00:00 UTC" "TimeOut: 1500" "UpdateType: git" \
  "UpdateCommand: $git" "GITCommand: $git" \
  "MemoryCheckCommand: $(command -v valgrind)" \
  "CoverageCommand: $(command -v gcov)" \
  "ConfigureCommand: \"$PLIMO_BIN/plimo\" \"$WORK/src\""; do
  grep -qxF "$line" $ini || fail "no line '$line' in: $(cat $ini)"
done
grep -q '^MakeCommand: .*make -i$' $ini || fail "MakeCommand: $(cat $ini)"
for entry in SITE:STRING BUILDNAME:STRING UPDATE_COMMAND:FILEPATH \
  MEMORYCHECK_COMMAND:FILEPATH COVERAGE_COMMAND:FILEPATH \
  VARDO_TESTING_TIMEOUT:STRING=1500 BUILD_TESTING:BOOL=ON; do
  grep -q "^$entry" PlimoCache.txt || fail "no cache entry $entry"
done
site=$(sed -n 's/^SITE:STRING=//p' PlimoCache.txt)
name=$(sed -n 's/^BUILDNAME:STRING=//p' PlimoCache.txt)
[ "$name" = "$(uname -s)-$(basename "$(sed -n 's/^PLIMO_C_COMPILER:[A-Z]*=//p' PlimoCache.txt)")" ] ||
  fail "BUILDNAME $name"
[ "$(stat -c %a $ini)" = 600 ] || fail "$ini is readable by others"

# A whole experimental dashboard: the server gets the three result files.
make Experimental >experimental.log 2>&1 || fail "make Experimental: $(cat experimental.log)"
tag=$(head -n 1 Testing/TAG)
for part in Configure Build Test; do
  grep -q "^PUT /submit.php?project=Dash&FileName=${site}___${name}___$tag-Experimental___XML___$part.xml&MD5=" \
    "$WORK/drop.log" || fail "$part.xml not submitted: $(grep '^PUT' "$WORK/drop.log")"
done
grep -q '<Name>leak</Name>' "$WORK/drop.log" || fail "Test.xml without the tests"
grep -qF "HEADER Authorization: Basic $(printf builder:dash-s3cret | base64)" "$WORK/drop.log" ||
  fail "the credentials did not reach the server"
grep -q "Drop site:http://builder:\*\*\*\*\*\*@127.0.0.1:$DASH_PORT/submit.php" experimental.log ||
  fail "drop site line: $(cat experimental.log)"
grep -q "dash-s3cret" PlimoCache.txt configure.log experimental.log \
  Testing/Temporary/*.log && fail "the password was written outside $ini"

# An upstream change reaches the work tree through the update step.
git clone -q "$WORK/upstream.git" "$WORK/other" &&
  echo "/* changed */" >>"$WORK/other/hello.c" &&
  git -C "$WORK/other" commit -qam "change hello" &&
  git -C "$WORK/other" push -q origin HEAD || fail "upstream commit"
make NightlyUpdate >update.log 2>&1 || fail "make NightlyUpdate: $(cat update.log)"
grep -q "changed" "$WORK/src/hello.c" || fail "work tree not updated: $(cat update.log)"
xml=Testing/$(head -n 1 Testing/TAG)/Update.xml
grep -q "hello.c" "$xml" || fail "Update.xml: $(cat "$xml")"
grep -q "change hello" "$xml" || fail "no revision log in Update.xml"
grep -q "^   Found 1 updated files$" update.log || fail "$(cat update.log)"

# The memory check runs the tests under valgrind and finds the leak.
make ExperimentalMemCheck >memcheck.log 2>&1
xml=Testing/$(head -n 1 Testing/TAG)/DynamicAnalysis.xml
grep -q '<DynamicAnalysis Checker="Valgrind">' "$xml" || fail "no valgrind run: $(cat memcheck.log)"
grep -q '<Defect type="Memory Leak">' "$xml" || fail "leak not found: $(cat "$xml")"

# BUILD_TESTING off: no testing, no configuration file, no dashboard
# targets.
mkdir "$WORK/tolva"
cat >"$WORK/tolva/PlimoLists.txt" <<EOF
project(Older C)
set(VARDO_USE_LAUNCHERS ON)
include(Tolva)
add_executable(app main.c warn.c)
EOF
printf 'int main(void) { return 0; }\n' >"$WORK/tolva/main.c"
printf '#warning look here\nint w(void) { return 1; }\n' >"$WORK/tolva/warn.c"
project_configure_dir "$WORK/tolva" older -DBUILD_TESTING=OFF
[ -f $ini ] && fail "$ini written without testing"
make ExperimentalBuild >build.log 2>&1 && fail "a dashboard target without testing"
make test >test.log 2>&1 && fail "a test target without testing"
# On again: the build step gets the warning through the launcher.
"$PLIMO_BIN/plimo" -DBUILD_TESTING=ON . >configure.log 2>&1 || fail "$(cat configure.log)"
grep -qxF "UseLaunchers: ON" $ini || fail "UseLaunchers: $(cat $ini)"
make ExperimentalBuild >build.log 2>&1 || fail "make ExperimentalBuild: $(cat build.log)"
xml=Testing/$(head -n 1 Testing/TAG)/Build.xml
grep -q '^	<Failure type="Warning">$' "$xml" || fail "no launcher warning: $(cat "$xml")"
grep -q '^			<SourceFile>warn.c</SourceFile>$' "$xml" || fail "warning source"
exit 0
