# The update step on a Bazaar work tree served by a fixture bzr (Debian's
# Bazaar has no "log --xml"): the branch location, the pull's update lines
# read from standard error with carriage returns, the log in cp1252 with a
# symbolic link, and the local changes.
. "$SRC/../lib/vardo-update.sh"

mkdir -p src/.bzr
echo 1 >src/.bzr/revno
update_config <<EOF2
UpdateCommand: $(cd "$SRC/../helpers" && pwd)/fake-bzr
BZRUpdateOptions: --overwrite -q
EOF2
run_update
[ "$RC" = 0 ] || fail "update: $RC $(cat err) $(cat "$WORK/src/.bzr/calls")"
[ "$(element UpdateType)" = BZR ] || fail "type"
[ "$(element Revision)" = 3 ] || fail "revision"
[ "$(element PriorRevision)" = 1 ] || fail "prior revision"
grep -qx "pull --overwrite -q /srv/bzr/trunk" src/.bzr/calls ||
  fail "pull: $(cat src/.bzr/calls)"
grep -qx "log -v -r 1..3 --xml --forward /srv/bzr/trunk" src/.bzr/calls || fail "log"
grep -qx "URL = /srv/bzr/trunk" "$LOG" || fail "branch location"
L3=$(printf 'price \342\202\254 and \302\201')
U=Unknown
{
  {
    entry Modified "" added.c $U $U "" "" "" "" "" $U 1
    entry Updated "" ln 'Fri 2020-01-03 00:00:00 +0000' "Ann Author" \
      ann@example.com "" "" "" "$L3" 3 1
    entry Updated "" old.c 'Thu 2020-01-02 00:00:00 +0000' bob "" "" "" "" \
      second 2 1
  } | directory ""
  {
    entry Updated src a.c 'Fri 2020-01-03 00:00:00 +0000' "Ann Author" \
      ann@example.com "" "" "" "$L3" 3 2
    entry Conflicting src conf.c $U $U "" "" "" "" "" $U $U
    entry Modified src local.c $U $U "" "" "" "" "" $U 1
    entry Updated src new.c 'Fri 2020-01-03 00:00:00 +0000' "Ann Author" \
      ann@example.com "" "" "" "$L3" 3 1
  } | directory src
} >expected
entries >actual
diff expected actual || fail "entries"
grep -q "bad.c" actual && fail "a line with two columns was read"
grep -q "^Error parsing bzr log xml" "$LOG" && fail "$(cat "$LOG")"
grep -qx "pull-err> -D  old.c" "$LOG" || fail "update lines: $(cat "$LOG")"
grep -c "^pull-err> " "$LOG" | grep -qx 6 || fail "empty lines from line breaks"
exit 0
