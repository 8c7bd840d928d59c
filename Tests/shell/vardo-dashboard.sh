# Dashboard runs from the command line: the configuration file and its
# overwrites, the tag made and kept, Notes.xml and the notes of the build
# tree.
vardo=$PLIMO_BIN/vardo
fail() { echo "$@"; exit 1; }

# Without a configuration file the run goes on after the error.
echo "a note" >note.txt
"$vardo" -T Notes -A note.txt >out 2>err || fail "no configuration: $?"
grep -q "^Cannot find file: $WORK/TolvaConfiguration.tcl$" err ||
  fail "missing file: $(cat err)"

printf 'Site: my<site>\nBuildName: linux & gcc\n' >VardoConfiguration.ini
rm -rf Testing
"$vardo" -T Notes -A note.txt >out 2>err || fail "notes: exit $?"
[ -s err ] && fail "notes: $(cat err)"
tag=$(head -1 Testing/TAG)
echo "$tag" | grep -qx "[0-9]\{8\}-[0-9]\{4\}" || fail "tag: $tag"
[ "$(sed -n 2p Testing/TAG)" = Experimental ] || fail "model line"
grep -q "^   Site: my<site>$" out || fail "site line: $(cat out)"
grep -q "^   Build name: linux & gcc$" out || fail "build name line"
grep -q "^Create new tag: $tag - Experimental$" out || fail "no new tag"
notes=Testing/$tag/Notes.xml
grep -q "^<Site BuildName=\"linux &amp; gcc\" BuildStamp=\"$tag-Experimental\" Name=\"my&lt;site&gt;\" Generator=\"vardo2.8.4\">$" $notes ||
  fail "Site line: $(sed -n 3p $notes)"
grep -qx "a note" $notes || fail "note text"

# The tag is kept while the date is the same, unless the Start part runs.
"$vardo" -T Notes -A note.txt >out 2>err || fail "again: exit $?"
grep -q "Create new tag" out && fail "the tag was not kept"
[ "$(head -1 Testing/TAG)" = "$tag" ] || fail "TAG changed"
"$vardo" -T Start -T Notes -A note.txt >out 2>err || fail "start: $?"
grep -q "^Create new tag: " out || fail "Start made no tag"

# An old tag is replaced.
printf '20000101-0000\nNightly\n' >Testing/TAG
"$vardo" -T Notes -A note.txt >out 2>err || fail "old tag: exit $?"
[ "$(head -1 Testing/TAG)" != 20000101-0000 ] || fail "old tag kept"
# The model came from the old TAG file, which asks for a start time.
grep -q "^WARNING: No nightly start time found" err && fail "$(cat err)"

# Overwrites win over the file; a malformed one is reported.
"$vardo" -T Notes -A note.txt --overwrite Site=over --overwrite Site \
  >out 2>err || fail "overwrite: exit $?"
grep -q "^   Site: over$" out || fail "overwrite not used: $(cat out)"
grep -q "^The specified was: --overwrite Site$" err || fail "$(cat err)"

# Notes found in the build tree go into Notes.xml too.
mkdir -p Testing/Notes/sub
echo "tree note" >Testing/Notes/found.txt
"$vardo" -T Notes -A note.txt >out 2>err || fail "tree notes: exit $?"
notes=Testing/$(head -1 Testing/TAG)/Notes.xml
grep -q "<Note Name=\"$WORK/Testing/Notes/found.txt\">" $notes ||
  fail "tree note missing: $(cat $notes)"

# -O writes its file by its full path, also after BuildDirectory moves on.
mkdir build
printf 'BuildDirectory: %s/build\n' "$WORK" >VardoConfiguration.ini
"$vardo" -O log.txt -T Notes -A "$WORK/note.txt" >out 2>err ||
  fail "-O: exit $? $(cat err)"
[ -f log.txt ] || fail "no log file"
[ -f build/log.txt ] && fail "log file moved with the build directory"
[ -d build/Testing ] || fail "BuildDirectory not used"
grep -q "^Create new tag: " log.txt || fail "log: $(cat log.txt)"
exit 0
