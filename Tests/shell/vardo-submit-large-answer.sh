# A server's answer past 1 MiB (1048576 bytes; a dashboard answers with a
# few hundred) is not read further: the upload, or the old protocol's
# trigger, fails with a message, and vardo's memory stays small however
# much the server would send.
. "$SRC/../lib/vardo-submit.sh"

limit="The server's answer passed 1048576 bytes, more than a dashboard answer holds; it is not read further"
huge=$((64 * 1024 * 1024))
rss() { # the largest resident size of the last run, in KiB, or 0
  if [ -s rss ]; then tail -n 1 rss; else echo 0; fi
}
run() { # the step, with its largest resident size in the file rss
  rm -f rss
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -o rss -f %M "$V" -T Submit >out 2>err
  else
    "$V" -T Submit >out 2>err
  fi
}
# refused WHAT: the step runs and fails on the answer, in little memory
# and without printing what came.
refused() {
  run
  [ $? = 64 ] || fail "$1: the step did not fail: $(cat out err)"
  grep -qxF "   Error message was: $limit" err || fail "$1: $(cat err)"
  grep -q "Submission successful\|Tolva server triggered" out && fail "$1: $(cat out)"
  [ "$(rss)" -lt 200000 ] || fail "$1: $(rss) KiB resident"
  [ "$(wc -c <err)" -lt 20000 ] || fail "$1: the answer was printed"
}

# The upload: refused, once and after each retry.
start_stub drop --answer-bytes "$huge"
dashboard <<EOF2
DropMethod: http
DropSite: 127.0.0.1:$PORT
DropLocation: /submit.php
IsRindle: TRUE
VardoSubmitRetryCount: 1
VardoSubmitRetryDelay: 0
EOF2
refused upload
grep -qxF "   Upload failed: $limit" out || fail "upload, the retry: $(cat out)"
[ "$(grep -c '^PUT' drop.log)" = 2 ] || fail "upload: $(cat drop.log)"

# The trigger of the old protocol: the upload is taken, the trigger not.
stop_server "$PID"
start_stub drop --body ok
DROP=$PORT
start_stub trigger --answer-bytes "$huge"
configure <<EOF2
DropMethod: http
DropSite: 127.0.0.1:$DROP
DropLocation: /submit.php
TriggerSite: http://127.0.0.1:$PORT/trigger.php
EOF2
refused trigger
grep -q "^   Problems when triggering via HTTP$" err || fail "trigger: $(cat err)"
exit 0
