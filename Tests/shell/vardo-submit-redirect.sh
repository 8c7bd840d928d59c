# An upload the server answers with a redirect is not taken: the step
# fails, naming the status and the Location, and the file is sent nowhere
# else: not again to the same place (a loop), not to another server, not
# into a local file.  The old protocol's trigger is judged the same way.
. "$SRC/../lib/vardo-submit.sh"

start_stub elsewhere --body ok
ELSEWHERE=$PORT
start_stub drop --body ok
DROP=$PORT
dashboard <<EOF2
DropMethod: http
DropSite: 127.0.0.1:$DROP
DropLocation: /submit.php
IsRindle: TRUE
EOF2

# redirected LABEL TEXT: the step fails with the error message TEXT and
# reports no success.
redirected() {
  "$V" -T Submit >out 2>err
  [ $? = 64 ] || fail "$1: the step did not fail: $(cat out err)"
  grep -q "Submission successful\|Tolva server triggered" out && fail "$1: $(cat out)"
  grep -qxF "   Error message was: $2" err || fail "$1: $(cat err)"
}

# status | Location sent | Location named
while read -r status sent named; do
  stop_server "$PID"
  start_stub drop --redirect "$status" --location "$sent"
  sed -i "s/127.0.0.1:[0-9]*/127.0.0.1:$PORT/" VardoConfiguration.ini
  named=$(echo "$named" | sed "s/DROP/$PORT/")
  redirected "$status $sent" "The server answered $status with Location: $named; a redirected upload is not taken"
  [ "$(grep -c '^PUT' drop.log)" = 1 ] || fail "$status $sent: $(cat drop.log)"
done <<CASES
302 /submit.php http://127.0.0.1:DROP/submit.php
307 http://127.0.0.1:$ELSEWHERE/took http://127.0.0.1:$ELSEWHERE/took
307 file://$WORK/stolen.xml file://$WORK/stolen.xml
308 ftp://127.0.0.1:$ELSEWHERE/took ftp://127.0.0.1:$ELSEWHERE/took
CASES
[ -e elsewhere.log ] && fail "sent elsewhere: $(cat elsewhere.log)"
[ -e stolen.xml ] && fail "written into a local file"

# A redirect, then the retries: each attempt is judged the same way.
echo "VardoSubmitRetryCount: 2" >>VardoConfiguration.ini
echo "VardoSubmitRetryDelay: 0" >>VardoConfiguration.ini
: >drop.log
"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "retries: $(cat out err)"
[ "$(grep -c '^PUT' drop.log)" = 3 ] || fail "retries: $(cat drop.log)"
grep -q "^   Upload failed: The server answered 308 with Location: " out ||
  fail "retries: $(cat out)"

# The trigger of a server of the old protocol: a redirect is no trigger,
# and the trigger is not asked again where it points.
while read -r status sent named; do
  [ "$sent" = - ] && sent=
  stop_server "$PID"
  start_stub drop --body ok --trigger-status "$status" --location "$sent"
  configure <<EOF2
DropMethod: http
DropSite: 127.0.0.1:$PORT
DropLocation: /submit.php
TriggerSite: http://127.0.0.1:$PORT/trigger.php
EOF2
  named=$(echo "$named" | sed "s/DROP/$PORT/")
  redirected "trigger $status" "The server answered $status $named; a redirected trigger is not taken"
  grep -q "^   Problems when triggering via HTTP$" err || fail "trigger $status: $(cat err)"
  [ "$(grep -c '^GET' drop.log)" = 1 ] || fail "trigger $status: $(cat drop.log)"
done <<CASES
302 /trigger.php?again with Location: http://127.0.0.1:DROP/trigger.php?again
303 http://127.0.0.1:$ELSEWHERE/took with Location: http://127.0.0.1:$ELSEWHERE/took
301 - without a Location
CASES
[ -e elsewhere.log ] && fail "triggered elsewhere: $(cat elsewhere.log)"
exit 0
