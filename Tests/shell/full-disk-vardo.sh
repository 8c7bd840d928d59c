# vardo's result and log files on a full disk: each one that cannot be
# written whole is named and fails the run; an old cost file stays as it
# was.
. "$SRC/../lib/smallfs.sh"
vardo=$PLIMO_BIN/vardo

smallfs_mount full 64k
printf 'old 1 2\n---\n' >full/cost.txt
mkdir v && cd v || exit 1
echo 'ADD_TEST(pass /bin/true)' >VardoTestfile.plimo
smallfs_mount v/Testing/Temporary 64k
smallfs_fill "$WORK/full"
smallfs_fill "$WORK/v/Testing/Temporary"
conf() { # cost-data-file
  printf '%s\n' "SourceDirectory: $WORK/v" "BuildDirectory: $WORK/v" \
    "MakeCommand: /bin/echo built" "ConfigureCommand: /bin/echo configured" \
    "CostDataFile: $1" >VardoConfiguration.ini
}

# cost file | options | exit | the file named, below WORK
while IFS='|' read -r cost options rc file; do
  conf "$WORK/$cost"
  "$vardo" $options >out 2>err
  got=$?
  [ $got = "$rc" ] || fail "$options: exit $got: $(cat err)"
  grep -q "^Plimo Error: Cannot write file \"$WORK/$file\": No space left on device$" err ||
    fail "$options: $(cat err)"
done <<'TABLE'
full/cost.txt||8|full/cost.txt
cost.txt||8|v/Testing/Temporary/LastTest.log
cost.txt|-D ExperimentalTest|8|v/Testing/Temporary/LastTest_[0-9-]*.log
cost.txt|-D ExperimentalBuild|4|v/Testing/Temporary/LastBuild_[0-9-]*.log
cost.txt|-D ExperimentalConfigure|2|v/Testing/Temporary/LastConfigure_[0-9-]*.log
TABLE
[ "$(cat "$WORK/full/cost.txt")" = "$(printf 'old 1 2\n---')" ] ||
  fail "cost file changed: $(cat "$WORK/full/cost.txt")"

# The output log alone.
umount "$WORK/v/Testing/Temporary" || fail "umount"
conf "$WORK/cost.txt"
"$vardo" -O "$WORK/full/log.txt" >out 2>err
rc=$?
[ $rc = 1 ] || fail "-O: exit $rc: $(cat err)"
grep -q "^Plimo Error: Cannot write file \"$WORK/full/log.txt\": No space left on device$" err ||
  fail "-O: $(cat err)"
[ -s "$WORK/cost.txt" ] || fail "no cost file"
exit 0
