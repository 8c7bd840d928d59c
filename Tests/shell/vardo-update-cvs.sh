# The update step on a real CVS checkout of a local repository: updated,
# added and removed files, a conflict and a local modification, with the
# revisions that "cvs log" gives for each.
. "$SRC/../lib/vardo-update.sh"
need cvs

CVSROOT=$WORK/root
export CVSROOT
cvs -Q init || fail "init"
mkdir imp imp/sub
echo a >imp/a.c
printf '1\n2\n3\n' >imp/c.c
echo d >imp/d.c
echo e >imp/e.c
echo s >imp/sub/s.c
(cd imp && LOGNAME=ann cvs -Q import -m "initial import" proj vendor start) ||
  fail "import"
cvs -Q checkout -d src proj || fail "checkout"
cvs -Q checkout -d wc proj || fail "checkout wc"
cd wc || exit 1
echo a2 >>a.c
printf '1\nX\n3\n' >c.c
echo n >sub/new.c
cvs -Q add sub/new.c
rm e.c
cvs -Q remove e.c
LOGNAME=bob cvs -Q commit -m "second
line" || fail "commit"
cd .. || exit 1
printf '1\nY\n3\n' >src/c.c
echo local >>src/d.c

update_config <<EOF2
CVSCommand: cvs
EOF2
run_update
[ "$RC" = 0 ] || fail "update: $RC $(cat err)"
[ "$(element UpdateType)" = CVS ] || fail "type"
[ "$(element UpdateCommand)" = '"cvs" "-z3" "update" "-dP"' ] || fail "$(element UpdateCommand)"
U=Unknown
{
  {
    entry Updated "" a.c DATE bob "" "" "" "" "second
line
" 1.2 1.1
    entry Conflicting "" c.c $U $U "" "" "" "" "" $U 1.2
    entry Modified "" d.c $U $U "" "" "" "" "" $U 1.1.1.1
    entry Updated "" e.c DATE bob "" "" "" "" "second
line
" 1.2 1.1
  } | directory ""
  entry Updated sub new.c DATE bob "" "" "" "" "second
line
" 1.1 $U | directory sub
} >expected
entries | sed 's|<CheckinDate>20[0-9-]* [0-9:]* +0000</CheckinDate>|<CheckinDate>DATE</CheckinDate>|' >actual
diff expected actual || fail "entries"
grep -q '^"cvs" "log" "-N" "-b" "sub/new.c"$' "$LOG" || fail "$(cat "$LOG")"
grep -q "^   Found 3 updated files$" out || fail "$(cat out)"
grep -q "^   Found 1 locally modified files$" out || fail "$(cat out)"
grep -q "^   Found 1 conflicting files$" out || fail "$(cat out)"
exit 0
