# Whole dashboards from vardo -S scripts: vardo_start (its grammar, the
# directories, the initial checkout, new and reused tags), APPEND in the
# result files, vardo_update on a git clone and vardo_submit by copying.
. "$TESTS/lib/vardo.sh"
. "$TESTS/lib/vardo-submit.sh"
command -v git >/dev/null || { echo "git is not installed"; exit 77; }

errline() { tr '\n' ' ' <err | tr -s ' '; }
has() { errline | grep -qF "$(echo "$1" | tr -s ' ')"; }
# Runs a script of the given lines with -V; output in out and err.
script() {
  printf '%s\n' 'set(VARDO_RUN_CURRENT_SCRIPT OFF)' 'set(VARDO_SITE here)' 'set(VARDO_BUILD_NAME bn)' "$@" >s.plimo
  "$vardo" -V -S s.plimo >out 2>err
}

mkdir -p src b
printf 'ADD_TEST(ok /bin/true)\n' >b/VardoTestfile.plimo

# The grammar of vardo_start, as a table: arguments | source | build | track.
while IFS='|' read -r args source build track; do
  script "set(VARDO_SOURCE_DIRECTORY src)" "set(VARDO_BINARY_DIRECTORY b)" \
    "vardo_start($args)"
  check "start $args" "Run dashboard with model Nightly
   Source directory: $source
   Build directory: $build${track:+
   Track: $track}" "$(sed -n '1,/Build directory/p;/Track/p' out)"
done <<'TABLE'
Nightly|src|b|
Nightly TRACK Foo|src|b|Foo
Nightly TRACK|TRACK|b|
Nightly APPEND TRACK Foo|TRACK|Foo|
Nightly TRACK Foo APPEND src b extra|src|b|Foo
Nightly track Foo|track|Foo|
TABLE

# Missing directories, as a table: lines | error text.
while IFS='|' read -r lines expected; do
  script $(echo "$lines" | tr ';' ' ')
  has "$expected" || fail "$lines: no [$expected] in: $(cat err)"
done <<'TABLE'
vardo_start()|vardo_start called with incorrect number of arguments
vardo_start(Nightly)|vardo_start source directory not specified. Specify source directory as an argument or set VARDO_SOURCE_DIRECTORY
vardo_start(Nightly src)|vardo_start binary directory not specified. Specify binary directory as an argument or set VARDO_BINARY_DIRECTORY
vardo_start(Nightly none b)|which is not an existing directory. Set VARDO_CHECKOUT_COMMAND to a command line to create it.
TABLE
has "given source path $WORK/none which" || fail "the source path: $(cat err)"

# A track is cleared by the next start; the configuration holds full paths.
script "vardo_start(Experimental TRACK Foo src b)" \
  "vardo_start(Experimental src b)" "vardo_test(BUILD b RETURN_VALUE r)" 'file(WRITE r "${r}")' ||
  fail "two starts: $(cat err)"
check "one track" "1" "$(grep -c "Track: Foo" out)"
check "result" "0" "$(cat r)"
grep -q "^Test project $WORK/b$" out || fail "test step: $(cat out)"

# APPEND reuses the tag of Testing/TAG; without it a new tag is made.
printf '20200101-0000\nExperimental\n' >b/Testing/TAG
script "vardo_start(Experimental APPEND src b)" \
  "vardo_test(BUILD b APPEND)" || fail "append: $(cat err)"
grep -qx "   Use Experimental tag: 20200101-0000" out || fail "tag: $(cat out)"
grep -q 'Append="true"' b/Testing/20200101-0000/Test.xml ||
  fail "no Append in Test.xml"
script "vardo_start(Experimental src b)" "vardo_test(BUILD b)" ||
  fail "new tag: $(cat err)"
grep -q "   Use Experimental tag: 2020" out && fail "the old tag was reused"
grep -q 'Append=' b/Testing/$(head -1 b/Testing/TAG)/Test.xml &&
  fail "Append without APPEND"

# SUBMIT_INDEX needs a server of version 2 or above; there it names the
# result file, a number read as with atoi.
script "vardo_start(Experimental src b)" "vardo_test(BUILD b SUBMIT_INDEX 3)"
has "Tolva before version 2.0 does not support collecting submissions. Please upgrade the server to Tolva 2 or higher, or do not use SUBMIT_INDEX." ||
  fail "version 1: $(cat err)"
rm -rf b/Testing
script "set(VARDO_TOLVA_SERVER_VERSION 2)" "vardo_start(Experimental src b)" \
  "vardo_test(BUILD b SUBMIT_INDEX 3)" "vardo_test(BUILD b SUBMIT_INDEX abc)" ||
  fail "version 2: $(cat err)"
check "indexed files" "Test.xml Test_3.xml" "$(ls b/Testing/2*/ | tr '\n' ' ' | sed 's/ $//')"

# A checkout that creates the source tree, then vardo_update on it.
git init -q --bare repo.git
git clone -q repo.git seed 2>/dev/null
(cd seed && echo one >f && git add f &&
  git -c user.name=t -c user.email=t@t commit -qm one && git push -q origin HEAD) ||
  fail "seeding the repository"
script "set(VARDO_CHECKOUT_COMMAND \"git clone $WORK/repo.git $WORK/co/src\")" \
  "vardo_start(Experimental co/src b)" || fail "checkout: $(cat err)"
[ -f co/src/f ] || fail "no checkout: $(cat out err)"
grep -q "^--- Begin Initial Checkout ---$" b/Testing/Temporary/LastStart.log ||
  fail "no checkout log"
(cd seed && echo two >g && echo more >>f && git add f g &&
  git -c user.name=t -c user.email=t@t commit -qm two && git push -q origin HEAD) ||
  fail "a second commit"
script "set(VARDO_GIT_COMMAND $(command -v git))" \
  "vardo_start(Experimental co/src b)" \
  "vardo_update(SOURCE co/src BUILD b RETURN_VALUE n)" 'file(WRITE r "${n}")' ||
  fail "update: $(cat err)"
check "updated files" "2" "$(cat r)"
[ -f co/src/g ] || fail "not updated"

# vardo_submit to a dashboard server on this machine: the parts and files
# sent, as a table: arguments | files put (the prefix cut off).  A file
# named relative to the script's directory is the one sent.
start_stub http >/dev/null 2>&1
site=127.0.0.1:$PORT
echo "the extra file" >extra.txt
while IFS='|' read -r args expected; do
  rm -rf b/Testing http.log
  script "vardo_start(Experimental src b)" "vardo_test(BUILD b)" \
    "set(VARDO_DROP_SITE $site)" 'set(VARDO_DROP_LOCATION "/submit.php?p=1")' \
    "set(VARDO_TRIGGER_SITE http://$site/trigger)" \
    "set(VARDO_NOTES_FILES $WORK/extra.txt)" \
    "vardo_submit(BUILD b $args RETURN_VALUE s)" 'file(WRITE r "${s}")'
  check "submit $args" "0" "$(cat r)"
  check "submit $args: files" "$expected" \
    "$(sed -n 's/^PUT .*___XML___\([^&]*\)&.*/\1/p' http.log | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
done <<'TABLE'
|Notes.xml Test.xml
PARTS test|Test.xml
FILES extra.txt extra.txt|extra.txt
PARTS Notes FILES extra.txt|Notes.xml extra.txt
TABLE
grep -qx "BODY the extra file" http.log || fail "extra.txt not sent"
# By cp and scp, files named with a directory are read where they are and
# put under their own names.
mkdir -p res drop
echo "a result" >res/r.xml
printf '#!/bin/sh\necho "$@" >>"$0.log"\n' >scp
chmod +x scp
for m in cp scp; do
  rm -rf b/Testing drop/*
  script "vardo_start(Experimental src b)" "set(VARDO_DROP_METHOD $m)" \
    "set(VARDO_DROP_SITE host)" "set(VARDO_DROP_LOCATION $WORK/drop)" \
    "set(VARDO_SCP_COMMAND $WORK/scp)" \
    "vardo_submit(BUILD b FILES extra.txt res/r.xml RETURN_VALUE s)" \
    'file(WRITE r "${s}")'
  check "$m FILES" "0" "$(cat r)"
  [ $m = cp ] || continue
  check "cp FILES: files" "DONE extra.txt r.xml" \
    "$(ls drop | sed 's/.*___XML___//' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
  cmp res/r.xml drop/*___r.xml || fail "cp FILES: r.xml"
done
check "scp FILES" "$WORK/extra.txt host:$WORK/drop/X___XML___extra.txt
$WORK/res/r.xml host:$WORK/drop/X___XML___r.xml" \
  "$(sed 's|/[^/ ]*___XML___|/X___XML___|' scp.log)"
# The password reaches the configuration but no log line.
printf '%s\n' 'set(VARDO_RUN_CURRENT_SCRIPT OFF)' 'vardo_start(Experimental src b)' \
  "set(VARDO_DROP_SITE $site)" 'set(VARDO_DROP_SITE_USER u)' \
  'set(VARDO_DROP_SITE_PASSWORD s3cret)' \
  "set(VARDO_TRIGGER_SITE http://$site/trigger)" 'vardo_submit(BUILD b)' >pw.plimo
"$vardo" -VV -S pw.plimo >out 2>err
grep -q "SetVardoConfiguration:DropSitePassword:$" out || fail "no password entry: $(cat out)"
grep -q s3cret out err b/Testing/Temporary/*.log && fail "the password was logged"
# With PARTS and no name nothing is sent (the step reports the failure).
rm -f http.log
script "vardo_start(Experimental src b)" "set(VARDO_DROP_SITE $site)" \
  "vardo_submit(BUILD b PARTS RETURN_VALUE s)" 'file(WRITE r "${s}")'
grep -q "^PUT" http.log 2>/dev/null && fail "PARTS alone sent files"
while IFS='|' read -r args expected; do
  script "vardo_start(Experimental src b)" \
    "vardo_submit(BUILD b $args)"
  has "$expected" || fail "submit $args: no [$expected] in: $(cat err)"
done <<'TABLE'
PARTS Test Bogus|Part name "Bogus" is invalid.
FILES none.txt|File "none.txt" does not exist. Cannot submit a non-existent file.
TABLE
# A result file that cannot be created fails the step.
rm -rf b/Testing; mkdir -p b/Testing
printf '20200101-0000\nExperimental\n' >b/Testing/TAG
: >b/Testing/20200101-0000
script "vardo_start(Experimental APPEND src b)" \
  "vardo_test(BUILD b RETURN_VALUE r)" 'file(WRITE r "${r}")'
check "no result file" "-1" "$(cat r)"
has "Cannot create testing XML file" || fail "no message: $(cat err)"
exit 0
