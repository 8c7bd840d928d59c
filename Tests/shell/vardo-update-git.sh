# The update step on a real Git clone: the commits between the old and the
# new head with their changed paths (a rename, a copy and a file touched
# twice), not-for-merge lines of FETCH_HEAD, a custom update command, a
# dry run that keeps a local edit, and a failing fetch.
. "$SRC/../lib/vardo-update.sh"
need git

GIT_AUTHOR_NAME="Ann Author"
GIT_AUTHOR_EMAIL=ann@example.com
GIT_COMMITTER_NAME="Carl Committer"
GIT_COMMITTER_EMAIL=carl@example.com
export GIT_AUTHOR_NAME GIT_AUTHOR_EMAIL GIT_COMMITTER_NAME GIT_COMMITTER_EMAIL
# commit MESSAGE AUTHOR-DATE COMMITTER-DATE, in the current repository.
commit() {
  GIT_AUTHOR_DATE=$2 GIT_COMMITTER_DATE=$3 git commit -q -m "$1" ||
    fail "commit $1"
}

git init -q -b master up
cd up || exit 1
mkdir src doc
echo a >a.txt
printf 'int b;\nint c;\nint d;\n' >src/b.c
echo old >doc/old.txt
git add . && commit "first" "2020-01-01T00:00:00+0000" "2020-01-01T00:00:00+0000"
cd .. || exit 1
git clone -q up src || fail "clone"
cd up || exit 1
echo a2 >>a.txt
cp src/b.c src/b2.c
git mv doc/old.txt doc/new.txt
git add . && commit "second
    indented line" "2020-01-02T10:00:00+0200" "2020-01-02T11:00:00-0530"
echo a3 >>a.txt
git add . && commit "third" "2020-01-03T00:00:00+0000" "2020-01-03T00:00:00+0000"
git branch side
cd .. || exit 1
C1=$(git -C up rev-parse HEAD~2)
C2=$(git -C up rev-parse HEAD~1)
C3=$(git -C up rev-parse HEAD)

# Git reports renames and copies only when asked to look for them.
GIT=$(command -v git)
cat >git-mc <<EOF2
#!/bin/sh
if [ "\$1" = diff-tree ]; then
  shift
  exec "$GIT" diff-tree -M -C --find-copies-harder "\$@"
fi
exec "$GIT" "\$@"
EOF2
chmod +x git-mc
update_config <<EOF2
GITCommand: $WORK/git-mc
EOF2
run_update
[ "$RC" = 0 ] || fail "update: $RC $(cat err)"
[ "$(git -C src rev-parse HEAD)" = "$C3" ] || fail "not reset to the upstream head"
[ "$(element UpdateCommand)" = "\"$WORK/git-mc\" \"fetch\"" ] || fail "$(element UpdateCommand)"
[ "$(element UpdateType)" = GIT ] || fail "type"
[ "$(element Revision)" = "$C3" ] || fail "revision"
[ "$(element PriorRevision)" = "$C1" ] || fail "prior revision"
L2='second
    indented line
'
{
  entry Updated "" a.txt "2020-01-03 00:00:00 +0000" "Ann Author" ann@example.com \
    "Carl Committer" carl@example.com "2020-01-03 00:00:00 +0000" 'third
' "$C3" "$C2" | directory ""
  {
    entry Updated doc new.txt "2020-01-02 08:00:00 +0200" "Ann Author" ann@example.com \
      "Carl Committer" carl@example.com "2020-01-02 16:30:00 -0530" "$L2" "$C2" "$C1"
    entry Updated doc old.txt "2020-01-02 08:00:00 +0200" "Ann Author" ann@example.com \
      "Carl Committer" carl@example.com "2020-01-02 16:30:00 -0530" "$L2" "$C2" "$C1"
  } | directory doc
  entry Updated src b2.c "2020-01-02 08:00:00 +0200" "Ann Author" ann@example.com \
    "Carl Committer" carl@example.com "2020-01-02 16:30:00 -0530" "$L2" "$C2" "$C1" |
    directory src
} >expected
entries >actual
diff expected actual || fail "entries"
grep -qx "  D doc/old.txt " "$LOG" || fail "rename source: $(cat "$LOG")"
grep -qx "  A doc/new.txt " "$LOG" || fail "rename destination"
grep -qx "  A src/b2.c " "$LOG" || fail "copy"
grep -q "^  . src/b.c " "$LOG" && fail "the copy source was recorded"
grep -q "^   Found 4 updated files$" out || fail "$(cat out)"
grep -q "<UpdateReturnStatus></UpdateReturnStatus>" "$XML" || fail "status"

# FETCH_HEAD: a not-for-merge line first, the upstream head next; the
# lines after it are not read.
echo a4 >>up/a.txt
git -C up commit -q -a -m fourth
C4=$(git -C up rev-parse HEAD)
printf '%s\tnot-for-merge\tbranch '"'old'"' of elsewhere\n' "$C1" >src/.git/FETCH_HEAD
update_config <<EOF2
GITCommand: $GIT
UpdateOptions: --append
EOF2
run_update
[ "$RC" = 0 ] || fail "append: $RC $(cat err)"
[ "$(git -C src rev-parse HEAD)" = "$C4" ] || fail "not-for-merge line taken"
grep -q "^FETCH_HEAD> $C1	not-for-merge	branch 'old' of elsewhere$" "$LOG" || fail "first line"
grep -q "^FETCH_HEAD> $C4		branch 'master' of " "$LOG" || fail "second line"
grep -q "branch 'side'" "$LOG" && fail "read past the upstream head"
[ "$(element UpdateCommand)" = "\"$GIT\" \"fetch\" \"--append\"" ] || fail "options"

# A dry run shows the commands, changes nothing and still reports the
# local edit.
echo a5 >>up/a.txt
git -C up commit -q -a -m fifth
C5=$(git -C up rev-parse HEAD)
echo "local edit" >>src/a.txt
update_config <<EOF2
GITCommand: $GIT
EOF2
run_update -N
[ "$RC" = 0 ] || fail "show only: $RC $(cat err)"
[ "$(git -C src rev-parse HEAD)" = "$C4" ] || fail "the dry run moved HEAD"
grep -q "local edit" src/a.txt || fail "the dry run lost the local edit"
[ -f "$LOG" ] && fail "an update log in a dry run"
[ "$(element UpdateCommand)" = "\"$GIT\" \"fetch\"" ] || fail "dry-run command"
entries | grep -q "^		<Modified>$" || fail "local edit not reported: $(entries)"
grep -q "<UpdateReturnStatus>Update error: There are modified or conflicting files in the repository</UpdateReturnStatus>" "$XML" ||
  fail "status of a local edit"
grep -q "^   There are modified or conflicting files in the repository$" err ||
  fail "$(cat err)"
git -C src checkout -q a.txt

# A custom update command replaces fetch and reset.
update_config <<EOF2
GITCommand: $GIT
GITUpdateCustom: $GIT;pull;-q;--ff-only;origin;master
EOF2
run_update
[ "$RC" = 0 ] || fail "custom: $RC $(cat err)"
[ "$(git -C src rev-parse HEAD)" = "$C5" ] || fail "custom command not run"
[ "$(element UpdateCommand)" = "\"$GIT\" \"pull\" \"-q\" \"--ff-only\" \"origin\" \"master\"" ] ||
  fail "$(element UpdateCommand)"
grep -q '"fetch"' "$LOG" && fail "fetched besides"
grep -q '"submodule" "update"' "$LOG" || fail "no submodule update"

# A failing fetch: Update.xml is complete and the step fails.
update_config <<EOF2
GITCommand: $GIT
UpdateOptions: no-such-remote
EOF2
run_update
[ "$RC" = 1 ] || fail "failing fetch: $RC"
grep -q "^	<UpdateReturnStatus>Update command failed:$" "$XML" || fail "$(cat "$XML")"
tail -n 1 "$XML" | grep -qx "</Update>" || fail "Update.xml not complete"
grep -q "^   Update command failed: \"$GIT\" \"fetch\" \"no-such-remote\"$" err ||
  fail "$(cat err)"
exit 0
