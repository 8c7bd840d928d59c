# A process that started plimo and holds a lock on a file of another file
# system with the build tree's inode number does not hold the tree: plimo
# waits for the unrelated holder of the tree, and configures once it lets
# go, instead of stopping as if it had to wait for its own starter.
P=$PLIMO_BIN/plimo
. "$TESTS/lib/smallfs.sh"
command -v flock >/dev/null 2>&1 || { echo "SKIP: no flock"; exit 77; }

mkdir src
cat >src/PlimoLists.txt <<'EOF2'
plimo_minimum_required(VERSION 2.8)
project(P NONE)
EOF2
# Two fresh file systems number their files alike.
smallfs_mount a 1m
smallfs_mount b 1m
mkdir a/b && touch b/f
[ "$(stat -c %i a/b)" = "$(stat -c %i b/f)" ] ||
  { echo "SKIP: the file systems number files apart"; exit 77; }
[ "$(stat -c %d a/b)" != "$(stat -c %d b/f)" ] || fail "one device for both"
cd a/b || exit 1
"$P" "$WORK/src" >"$WORK/first.log" 2>&1 || fail "first configure: $(cat "$WORK/first.log")"

flock . sh -c 'touch ../held; while [ ! -e "$0/release" ]; do sleep 0.05; done' "$WORK" &
holder=$!
n=0
while [ ! -e ../held ] && [ $n -lt 600 ]; do n=$((n + 1)); sleep 0.05; done
flock "$WORK/b/f" "$P" . >"$WORK/run.log" 2>&1 &
run=$!
n=0
until grep -q "Waiting for another plimo" "$WORK/run.log" || ! kill -0 $run 2>/dev/null; do
  n=$((n + 1))
  [ $n -lt 600 ] || break
  sleep 0.05
done
touch "$WORK/release"
wait $holder
wait $run || fail "the run stopped: $(cat "$WORK/run.log")"
grep -q "Waiting for another plimo that is configuring the build directory $WORK/a/b" "$WORK/run.log" &&
  grep -q "Configuring done" "$WORK/run.log" || fail "no wait, then configure: $(cat "$WORK/run.log")"
cd "$WORK" && exit 0
