# Trees 3000 levels deep, whose paths are longer than PATH_MAX: GLOB_RECURSE
# finds every file, REMOVE_RECURSE and plimo -E remove_directory remove
# them whole, with few descriptors open at once; a link back up is still
# skipped with a warning, and a remove that cannot succeed is an error
# that names the path.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }
command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3"; exit 77; }

# d/d/.../d, 3000 levels; a.c and b.txt on every hundredth level, last.c
# and a link to the directory two levels up at the bottom.
deep() {
  python3 - "$1" <<'EOF'
import os, sys
os.mkdir(sys.argv[1])
at = os.open(sys.argv[1], os.O_RDONLY)
def touch(name):
    os.close(os.open(name, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=at))
for level in range(3000):
    if level % 100 == 0:
        touch("a.c")
        touch("b.txt")
    os.mkdir("d", dir_fd=at)
    below = os.open("d", os.O_RDONLY, dir_fd=at)
    os.close(at)
    at = below
touch("last.c")
os.symlink("../..", "up", dir_fd=at)
EOF
}
deep t1 && deep t2 || fail "making the trees"
# The path 2500 levels down, longer than PATH_MAX.
long=$WORK/t1$(printf '/d%.0s' $(seq 2500))

cat >glob.plimo <<EOF
file(GLOB_RECURSE found \${PLIMO_CURRENT_BINARY_DIR}/t1/*.c)
list(LENGTH found n)
message("found \${n}")
foreach(f \${found})
  string(LENGTH "\${f}" l)
  if(l GREATER 6000 AND f MATCHES "/last[.]c\$")
    message("deepest found")
  endif()
endforeach()
file(REMOVE_RECURSE "$long")
EOF
(ulimit -n 64 && timeout 60 "$P" -P glob.plimo) >out 2>err; rc=$?
[ $rc = 1 ] || fail "glob script: exit $rc: $(cut -c1-300 err)"
grep -q "^found 31$" err && grep -q "^deepest found$" err || fail "GLOB_RECURSE: $(cut -c1-300 err)"
grep -q "GLOB_RECURSE did not follow the symbolic link" err || fail "no warning for the link up"
grep -q "^  file REMOVE_RECURSE failed to remove$" err &&
  grep -Fqx "    $long" err && grep -q "^  because: File name too long$" err ||
  fail "REMOVE_RECURSE of a path past PATH_MAX: $(cut -c1-300 err)"

echo 'file(REMOVE_RECURSE t1)' >rm.plimo
(ulimit -n 64 && timeout 60 "$P" -P rm.plimo) >out 2>err || fail "REMOVE_RECURSE: $(cut -c1-300 err)"
[ -e t1 ] && fail "REMOVE_RECURSE left the tree"
(ulimit -n 64 && timeout 60 "$P" -E remove_directory t2) >out 2>err || fail "remove_directory: $(cut -c1-300 err)"
[ -e t2 ] && fail "remove_directory left the tree"

# A directory its owner cannot read stops a remove by anyone but root, so
# root runs that one as nobody.
mkdir -p n/t3/a/locked && touch n/t3/a/locked/f && chmod 0 n/t3/a/locked
echo 'file(REMOVE_RECURSE t3)' >n/rm.plimo
as=
if [ "$(id -u)" = 0 ]; then
  as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
  chmod 755 "$WORK" && chown -R nobody n || fail "giving the tree to nobody"
  $as "$P" --version >/dev/null 2>&1 || exit 0 # nobody cannot run plimo here
fi
(cd n && $as "$P" -P rm.plimo) >out 2>err && fail "REMOVE_RECURSE of an unreadable tree succeeded"
chmod 700 n/t3/a/locked
grep -q "^    $WORK/n/t3/a/locked$" err && grep -q "^  because: Permission denied$" err ||
  fail "REMOVE_RECURSE of an unreadable tree: $(cat err)"
[ -f n/t3/a/locked/f ] || fail "the unreadable directory lost its file"
exit 0
