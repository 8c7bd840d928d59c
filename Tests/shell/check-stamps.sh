# --check-stamp-file and --check-stamp-list: a stamp is up to date when its
# ".depend" list is at least as new as every file it names; a passing
# stamp is rewritten and the run ends at once with 0.
plimo=$PLIMO_BIN/plimo
fail() { echo "$@"; exit 1; }
check() { # name expected actual
  [ "$2" = "$3" ] || { printf '%s:\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; exit 1; }
}
stamp_line="# Plimo generation timestamp file this directory."

touch -d '2020-01-01' input
printf '# comment\n\ninput\r\n' >a.stamp.depend
out=$("$plimo" --check-stamp-file a.stamp 2>err) || fail "passing stamp: exit $?"
check "passing stamp" \
  "Plimo does not need to re-run because a.stamp is up-to-date." "$out"
check "stamp content" "$stamp_line" "$(cat a.stamp)"
[ -s err ] && fail "passing stamp: error output $(cat err)"

# Only comments and empty lines: passes.
printf '#only\n\n' >c.stamp.depend
"$plimo" --check-stamp-file c.stamp >/dev/null || fail "comment-only list"
[ -f c.stamp ] || fail "comment-only list: stamp not written"

# A newer dependency, and a missing one (result 0); the stamp is kept.
touch -d '2019-01-01' a.stamp.depend
echo old >a.stamp
out=$("$plimo" --check-stamp-file a.stamp 2>/dev/null | head -4)
check "newer dependency" "Plimo is re-running because a.stamp is out-of-date.
  the file 'input'
  is newer than 'a.stamp.depend'
  result='-1'" "$out"
check "kept stamp" "old" "$(cat a.stamp)"
echo missing-file >b.stamp.depend
out=$("$plimo" --check-stamp-file b.stamp 2>/dev/null | head -4)
check "missing dependency" "Plimo is re-running because b.stamp is out-of-date.
  the file 'missing-file'
  is newer than 'b.stamp.depend'
  result='0'" "$out"
out=$("$plimo" --check-stamp-file none.stamp 2>/dev/null | head -1)
check "no list" \
  "Plimo is re-running because none.stamp dependency file is missing." "$out"

# A stamp that cannot be written is an error, and does not pass.
mkdir d.stamp && : >d.stamp.depend
out=$("$plimo" --check-stamp-file d.stamp 2>err | head -1)
case $out in "Plimo does not need"*) fail "unwritable stamp passed" ;; esac
grep -qx "Plimo Error: Cannot restore timestamp d.stamp" err ||
  fail "unwritable stamp: $(cat err)"

# Stamp lists: every stamp in order; the first failure ends the check.
touch -d '2020-01-01' a.stamp.depend
printf 'a.stamp\nc.stamp\n' >ok.list
out=$("$plimo" --check-stamp-list ok.list 2>/dev/null) || fail "list: exit $?"
check "list" "Plimo does not need to re-run because a.stamp is up-to-date.
Plimo does not need to re-run because c.stamp is up-to-date." "$out"
printf 'a.stamp\n\nc.stamp\n' >gap.list
out=$("$plimo" --check-stamp-list gap.list 2>/dev/null | head -2)
check "empty line" "Plimo does not need to re-run because a.stamp is up-to-date.
Plimo is re-running because  dependency file is missing." "$out"
out=$("$plimo" --check-stamp-list sub/none.list 2>/dev/null | head -1)
check "missing list" \
  "Plimo is re-running because generate.stamp.list is missing." "$out"

# A failing list still lets a passing stamp file end the run.
"$plimo" --check-stamp-list gap.list --check-stamp-file c.stamp \
  >/dev/null 2>&1 || fail "list then stamp: exit $?"
exit 0
