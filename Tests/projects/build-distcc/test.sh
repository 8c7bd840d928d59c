# A build whose compile rules run through distcc, sent to a distccd this
# test starts on 127.0.0.1: the daemon's log shows each object compiled
# there, and no fallback to a local compile is allowed.
. "$SRC/../../lib/project.sh"
command -v distccd >/dev/null || fail "distccd is missing (scripts/install-deps)"

port=$(python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
# The daemon drops root for its own user, so it logs to its standard error
# rather than into this test's private directory.
distccd --daemon --no-detach --listen 127.0.0.1 --port "$port" \
  --allow 127.0.0.1 --jobs 2 --log-level info --log-stderr \
  2>"$WORK/distccd.log" &
daemon=$!
trap 'kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null' EXIT
i=0
until grep -q "listening on 127.0.0.1:$port" "$WORK/distccd.log"; do
  i=$((i + 1))
  [ $i -lt 100 ] || fail "distccd did not start: $(cat "$WORK/distccd.log")"
  kill -0 "$daemon" 2>/dev/null || fail "distccd ended: $(cat "$WORK/distccd.log")"
  sleep 0.1
done

mkdir "$WORK/distcc"
export DISTCC_HOSTS="127.0.0.1:$port" DISTCC_DIR="$WORK/distcc" DISTCC_FALLBACK=0
project_configure
project_make VERBOSE=1
[ "$(./app)" = 42 ] || fail "app: $(./app)"
grep -q "^distcc .* -c $SRC/main.c\$" make.log || fail "main.c: $(cat make.log)"
grep -q "^distcc .* -c $SRC/part.c\$" make.log || fail "part.c: $(cat make.log)"
for f in main.c part.c; do
  grep -q "COMPILE_OK .* $SRC/$f\$" "$WORK/distccd.log" ||
    fail "$f was not compiled by distccd: $(cat "$WORK/distccd.log")"
done
[ "$(grep -c COMPILE_OK "$WORK/distccd.log")" = 2 ] ||
  fail "other jobs on distccd: $(cat "$WORK/distccd.log")"
exit 0
