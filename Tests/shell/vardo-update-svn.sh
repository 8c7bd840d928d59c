# The update step on a real Subversion checkout of "trunk/my proj": the
# base path with its escaped blank, repository paths outside it ignored
# (also a sibling whose name begins the same), an incoming deletion, a
# conflict and a local modification.
. "$SRC/../lib/vardo-update.sh"
need svn svnadmin

svnadmin create repo || fail "svnadmin"
printf '#!/bin/sh\nexit 0\n' >repo/hooks/pre-revprop-change
chmod +x repo/hooks/pre-revprop-change
R=file://$WORK/repo
# date REVISION DAY: fixes the date of a revision.
date_of() {
  svn propset -q --revprop -r "$1" svn:date "2020-01-0$2T00:00:00.000000Z" "$R"
}
svn mkdir -q --parents -m init --username ann "$R/trunk/my proj/src" \
  "$R/trunk/my projx" "$R/trunk/other" || fail "mkdir"
date_of 1 1
svn checkout -q "$R/trunk" wc || fail "checkout"
cd wc || exit 1
echo a >"my proj/src/a.c"
echo m >"my proj/src/m.c"
echo k >"my proj/keep.c"
echo x >"my projx/c.c"
echo b >other/b.c
svn add -q "my proj/src/a.c" "my proj/src/m.c" "my proj/keep.c" \
  "my projx/c.c" other/b.c
svn commit -q -m "add files" --username ann || fail "commit 2"
date_of 2 2
cd .. || exit 1
svn checkout -q "$R/trunk/my proj" src || fail "checkout src"
cd wc || exit 1
echo a2 >>"my proj/src/a.c"
echo x2 >>"my projx/c.c"
echo b2 >>other/b.c
svn commit -q -m "change
two lines" --username bob || fail "commit 3"
date_of 3 3
svn rm -q "my proj/keep.c"
svn commit -q -m "remove <keep>" --username bob || fail "commit 4"
date_of 4 4
cd .. || exit 1
echo "local a" >>src/src/a.c
echo "local m" >>src/src/m.c

update_config <<EOF2
SVNCommand: svn
EOF2
run_update
[ "$RC" = 0 ] || fail "update: $RC $(cat err)"
[ "$(element UpdateType)" = SVN ] || fail "type"
[ "$(element UpdateCommand)" = '"svn" "update" "--non-interactive"' ] ||
  fail "$(element UpdateCommand)"
[ "$(element Revision)" = 4 ] || fail "revision"
[ "$(element PriorRevision)" = 2 ] || fail "prior revision"
[ "$(element SVNPath)" = "/trunk/my proj/" ] || fail "base: $(element SVNPath)"
grep -qx "Base = /trunk/my proj/" "$LOG" || fail "$(cat "$LOG")"
{
  entry Updated "" keep.c 2020-01-04T00:00:00.000000Z bob "" "" "" "" \
    "remove &lt;keep&gt;" 4 2 | directory ""
  {
    entry Conflicting src a.c 2020-01-03T00:00:00.000000Z bob "" "" "" "" \
      "change
two lines" 3 2
    entry Modified src m.c Unknown Unknown "" "" "" "" "" Unknown 2
  } | directory src
} >expected
entries >actual
diff expected actual || fail "entries"
grep -qE "^  . .*(c|b)\.c $" "$LOG" && fail "paths outside the base"
grep -qx "  M src/a.c " "$LOG" || fail "change not logged"
grep -q "^   Found 1 updated files$" out || fail "$(cat out)"
grep -q "^   Found 1 locally modified files$" out || fail "$(cat out)"
grep -q "^   Found 1 conflicting files$" out || fail "$(cat out)"
# Conflicts and local changes alone do not fail the step.
grep -q "^	<UpdateReturnStatus>Update error: There are modified or conflicting files in the repository</UpdateReturnStatus>$" "$XML" ||
  fail "status"
exit 0
