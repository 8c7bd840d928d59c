# The update step on a real Mercurial clone: the changesets pulled in with
# their added, removed and modified files, a local modification, and a dry
# run that still pulls but does not update.
. "$SRC/../lib/vardo-update.sh"
need hg

ANN="Ann Author <ann@example.com>"
hg init up || fail "init"
cd up || exit 1
echo a >a.txt
echo b >b.txt
echo o >old.txt
hg add -q a.txt b.txt old.txt
hg commit -q -u "$ANN" -d "2020-01-01 00:00 +0000" -m first || fail "commit 1"
cd .. || exit 1
hg clone -q up src || fail "clone"
cd up || exit 1
echo a2 >>a.txt
mkdir sub
echo n >sub/n.c
hg add -q sub/n.c
hg remove -q old.txt
hg commit -q -u "$ANN" -d "2020-01-02 10:00 +0200" -m "second
line" || fail "commit 2"
echo a3 >>a.txt
hg commit -q -u "Bob <bob@example.com>" -d "2020-01-03 00:00 +0000" -m third ||
  fail "commit 3"
cd .. || exit 1
H1=$(hg -R up log -r 0 --template '{node|short}')
H2=$(hg -R up log -r 1 --template '{node|short}')
H3=$(hg -R up log -r 2 --template '{node|short}')
echo local >>src/b.txt

update_config <<EOF2
HGCommand: hg
EOF2
run_update
[ "$RC" = 0 ] || fail "update: $RC $(cat err)"
[ "$(hg -R src identify -i)" = "$H3+" ] || fail "not updated: $(hg -R src identify -i)"
[ "$(element UpdateType)" = HG ] || fail "type"
[ "$(element UpdateCommand)" = '"hg" "update" "-v"' ] || fail "$(element UpdateCommand)"
[ "$(element Revision)" = "$H3" ] || fail "revision"
[ "$(element PriorRevision)" = "$H1" ] || fail "prior revision"
{
  {
    entry Updated "" a.txt "2020-01-03 00:00 +0000" Bob bob@example.com "" "" "" \
      third "$H3" "$H2"
    entry Modified "" b.txt Unknown Unknown "" "" "" "" "" Unknown "$H1"
    entry Updated "" old.txt "2020-01-02 10:00 +0200" "Ann Author" ann@example.com \
      "" "" "" "second
line" "$H2" "$H1"
  } | directory ""
  entry Updated sub n.c "2020-01-02 10:00 +0200" "Ann Author" ann@example.com \
    "" "" "" "second
line" "$H2" "$H1" | directory sub
} >expected
entries >actual
diff expected actual || fail "entries"
grep -qx "  A sub/n.c " "$LOG" || fail "added: $(cat "$LOG")"
grep -qx "  D old.txt " "$LOG" || fail "removed"
grep -qx "  U a.txt " "$LOG" || fail "modified"

# A dry run pulls, which leaves the work tree alone, and shows the update.
hg -R src revert -q --all
echo a4 >>up/a.txt
hg -R up commit -q -u "$ANN" -d "2020-01-04 00:00 +0000" -m fourth
run_update -N
[ "$RC" = 0 ] || fail "dry run: $RC $(cat err)"
[ "$(hg -R src identify -i)" = "$H3" ] || fail "the dry run updated"
[ "$(hg -R src log -r tip --template '{desc}')" = fourth ] || fail "not pulled"
[ "$(element UpdateCommand)" = '"hg" "update" "-v"' ] || fail "dry-run command"
exit 0
