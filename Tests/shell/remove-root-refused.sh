# No removal takes the root of the file system, however the path spells
# it: file(REMOVE), file(REMOVE_RECURSE), plimo -E remove (with -f too)
# and -E remove_directory refuse it with an error naming the argument as
# given, and the root stays whole.  A link to the root goes as a link.
# Runs in a sandbox: a fault here would empty its root.
. "$SRC/../lib/sandbox.sh"

cat >inner.sh <<'EOF'
fail() { echo "FAIL: $*"; exit 1; }
mkdir /top && touch /top/keep && ln -s / lnk || fail "making the tree"
snapshot() { find / -xdev -path /work -prune -o -print | LC_ALL=C sort; }
snapshot >before
intact() { snapshot | diff before - >/dev/null || fail "$1 changed the root: $(snapshot | diff before -)"; }
why="it is the root of the file system"

# The path as the script spells it, and as the command is given it.
while read -r spelt given; do
  for sub in REMOVE REMOVE_RECURSE; do
    printf 'file(%s "%s")\n' $sub "$spelt" >rm.plimo
    "$P" -P rm.plimo >out 2>err && fail "file($sub $spelt) succeeded"
    printf 'Plimo Error at rm.plimo:1 (file):\n  file %s failed to remove\n\n    %s\n\n  because: %s\n\n\n\n' \
      $sub "$given" "$why" | diff - err || fail "file($sub $spelt): message: $(cat err)"
    intact "file($sub $spelt)"
  done
  for tool in remove "remove -f" remove_directory; do
    "$P" -E $tool "$given" >out 2>err && fail "-E $tool $given succeeded"
    { [ $tool = remove_directory ] && echo "Error removing directory \"$given\"."
      echo "Refusing to remove \"$given\": $why"; } | diff - err || fail "-E $tool $given: message"
    intact "-E $tool $given"
  done
done <<'CASES'
${UNSET}/ /
// //
/. /.
/.. /..
/top/.. /top/..
../.. ../..
lnk/.. lnk/..
CASES

# A folder bound from the root is the root under another name.
mkdir /bound && mount --bind / /bound || fail "binding the root"
"$P" -E remove_directory /bound >out 2>err && fail "-E remove_directory of a bound root succeeded"
printf 'file(REMOVE_RECURSE /bound/)\n' >rm.plimo
"$P" -P rm.plimo >out 2>err && fail "REMOVE_RECURSE of a bound root succeeded"
grep -q "because: $why" err || fail "REMOVE_RECURSE of a bound root: message: $(cat err)"
[ -f /top/keep ] && [ -f /bound/top/keep ] || fail "the bound root was emptied"
umount /bound && rmdir /bound || fail "unbinding the root"
intact "removals of a bound root"

# The link itself goes; what it points to stays.
echo 'file(REMOVE_RECURSE lnk)' >rm.plimo
"$P" -P rm.plimo >out 2>err || fail "REMOVE_RECURSE of a link to the root: $(cat err)"
[ -L lnk ] || [ -e lnk ] && fail "the link to the root stayed"
intact "REMOVE_RECURSE of a link to the root"
exit 0
EOF
sandbox_run inner.sh find sort diff grep rmdir
