# HTTP submission against the dashboard stub: the set of files and their
# remote names, the query and the body of each PUT, the trigger, retries,
# replies that report errors, credentials kept out of every output, a
# proxy, and compressed result files.
. "$SRC/../lib/vardo-submit.sh"

start_stub drop --details --body "ok"
DROP=$PORT
dashboard <<EOF2
DropMethod: http
DropSite: 127.0.0.1:$DROP
DropLocation: /submit.php?project=P
TriggerSite: http://127.0.0.1:$DROP/trigger.php
EOF2
drop_config=$(cat VardoConfiguration.ini)
# Past 1 KiB the library would ask for "100 Continue" and wait for it.
head -c 3000 /dev/zero | tr '\0' b >"$TAGDIR/Build.xml"
echo coverage >"$TAGDIR/Coverage.xml"
echo log0 >"$TAGDIR/CoverageLog-0.xml"
echo log1 >"$TAGDIR/CoverageLog-1.xml"
echo extra >extra.txt

# Every part's files and the extra file, once each, in byte order.
"$V" -T Submit --extra-submit "$WORK/extra.txt" -VV >out 2>err ||
  fail "submit: $? $(cat err)"
submit_log | sed -n '/^Upload files:/,/^Using/p' >list
cat >expected <<EOF2
Upload files:
0	$WORK/extra.txt
1	Build.xml
2	Coverage.xml
3	CoverageLog-0.xml
4	CoverageLog-1.xml
5	Notes.xml
Using drop method: http
EOF2
diff expected list || fail "upload list"
for f in Build.xml Coverage.xml CoverageLog-0.xml CoverageLog-1.xml \
  Notes.xml; do
  sum=$(md5sum <"$TAGDIR/$f" | cut -d' ' -f1)
  grep -qxF "PUT /submit.php?project=P&FileName=$PREFIX$f&MD5=$sum" drop.log ||
    fail "no PUT of $f: $(grep ^PUT drop.log)"
done
grep -qxF "PUT /submit.php?project=P&FileName=${PREFIX}extra.txt&MD5=$(md5sum <extra.txt | cut -d' ' -f1)" drop.log ||
  fail "extra file by its base name"
grep -qx "BODY coverage" drop.log || fail "body"
grep -qx "BODY $(cat "$TAGDIR/Build.xml")" drop.log || fail "large body"
grep -qi "^HEADER Expect:" drop.log && fail "waited for 100 Continue"
[ "$(grep -c '^MD5 ' drop.log)" = 6 ] || fail "six uploads"
[ "$(grep -c "^GET /trigger.php?xmlfile=$PREFIX" drop.log)" = 6 ] ||
  fail "one trigger per file: $(grep ^GET drop.log)"
grep -q "^   Tolva server triggered...$" out || fail "trigger message"
grep -q "^   Submission successful$" out || fail "success: $(cat out)"

# The trigger's error status fails the step; the second file is not
# triggered.
stop_server "$PID"
start_stub drop --trigger-status 404
DROP=$PORT
echo "$drop_config" | sed "s/127.0.0.1:[0-9]*/127.0.0.1:$DROP/" | configure
"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "trigger 404 must fail the step"
grep -q "^   Error when triggering: http://127.0.0.1:$DROP/trigger.php?xmlfile=${PREFIX}Build.xml$" err ||
  fail "trigger error: $(cat err)"
grep -q "^   Problems when triggering via HTTP$" err || fail "$(cat err)"
[ "$(grep -c '^GET /trigger' drop.log)" = 1 ] || fail "triggered on"
rm "$TAGDIR"/Coverage* "$TAGDIR/Build.xml"

# Retries: two failures, then success on the third attempt.
stop_server "$PID"
start_stub drop --fail-first 2
DROP=$PORT
configure <<EOF2
DropMethod: http
DropSite: 127.0.0.1:$DROP
DropLocation: /submit.php
IsRindle: TRUE
VardoSubmitRetryCount: 3
VardoSubmitRetryDelay: 0
EOF2
"$V" -T Submit >out 2>err || fail "retries: $? $(cat err)"
[ "$(grep -c '^PUT' drop.log)" = 3 ] || fail "three attempts"
grep -q "^   Retry submission: Attempt 2 of 3$" out || fail "$(cat out)"
grep -q "^   Retry submission: Attempt 3 of 3$" out && fail "one too many"
grep -q '^GET' drop.log && fail "a Rindle server gets no trigger"

# A server that is down: the reason shows at the first failure, before
# the wait for the retry.
stop_server "$PID"
sed -i "s/RetryCount: 3/RetryCount: 1/" VardoConfiguration.ini
"$V" -T Submit >out 2>&1
[ $? = 64 ] || fail "server down: $(cat out)"
grep -n "" out | sed -n '/Upload failed: .*Connection refused/{s/:.*//p;q}' >first
grep -n "" out | sed -n '/Submit failed, waiting 0 seconds/{s/:.*//p;q}' >wait
[ -s first ] && [ "$(cat first)" -lt "$(cat wait)" ] ||
  fail "no reason before the wait: $(cat out)"
grep -q "^   Error message was: .*(Connection refused)$" out ||
  fail "no reason at the end: $(cat out)"

# A server that always fails: the attempts are used up.
stop_server "$PID"
start_stub drop --status 500
sed -i "s/127.0.0.1:[0-9]*/127.0.0.1:$PORT/" VardoConfiguration.ini
"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "failing server"
[ "$(grep -c '^PUT' drop.log)" = 2 ] || fail "two attempts"
grep -q "^   Error when uploading file: $TAGDIR/Notes.xml$" err || fail "$(cat err)"
grep -q "^   Problems when submitting via HTTP$" err || fail "$(cat err)"

# Each file is judged by its own reply: Build.xml is refused, Notes.xml
# is taken at once, and the step fails.  A Rindle OK is not searched for
# words.
stop_server "$PID"
start_stub drop \
  --reply "Build.xml=<rindle version='1.8'><status>ERROR</status><message>Checksum failed</message></rindle>" \
  --body "<rindle version='1.8'><status>OK</status><message>no errors</message></rindle>"
sed -i "s/127.0.0.1:[0-9]*/127.0.0.1:$PORT/" VardoConfiguration.ini
echo build >"$TAGDIR/Build.xml"
"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "refused file must fail the step"
grep -q "^   Submission failed: Checksum failed$" out || fail "$(cat out)"
grep -q "^   Errors occurred during submission.$" out || fail "$(cat out)"
[ "$(grep -c 'FileName=.*Build.xml' drop.log)" = 2 ] || fail "Build.xml retried once"
[ "$(grep -c 'FileName=.*Notes.xml' drop.log)" = 1 ] || fail "Notes.xml repeated"
rm "$TAGDIR/Build.xml"

# Credentials go apart from the address, are shown masked, and no form
# of them reaches the console, the log file or Testing/Temporary; a proxy
# with credentials is asked in absolute form.
stop_server "$PID"
start_stub drop --details --body ok
DROP=$PORT
start_stub proxy --details --body ok
PROXY=$PORT
configure <<EOF2
DropMethod: http
DropSite: 127.0.0.1:$DROP
DropLocation: /submit.php
DropSiteUser: us@r
DropSitePassword: p@ss:w/rd
TriggerSite: http://127.0.0.1:$DROP/trigger.php
EOF2
"$V" -T Submit --debug -VV -O run.log >out 2>err || fail "debug: $(cat err)"
grep -q "^   Drop site:http://us@r:\*\*\*\*\*\*@127.0.0.1:$DROP/submit.php$" out ||
  fail "drop site line: $(grep 'Drop site' out)"
grep -qxF "HEADER Authorization: Basic $(printf 'us@r:p@ss:w/rd' | base64)" drop.log ||
  fail "login: $(grep Authorization drop.log)"
grep -q '^PUT /submit.php?FileName=' drop.log || fail "credentials in the URL"
grep -q "Authorization: \*\*\*\*\*\*" out || fail "header not shown masked"
HTTP_PROXY=127.0.0.1 HTTP_PROXY_PORT=$PROXY HTTP_PROXY_USER=pu \
  HTTP_PROXY_PASSWD=pr0xy-s3cret "$V" -T Submit --debug -VV >>out 2>>err ||
  fail "proxy: $(cat err)"
grep -q "   Use HTTP Proxy: 127.0.0.1:$PROXY$" out || fail "proxy line"
grep -q "^PUT http://127.0.0.1:$DROP/submit.php?FileName=${PREFIX}Notes.xml&MD5=" proxy.log ||
  fail "absolute form: $(cat proxy.log)"
grep -qxF "HEADER Proxy-Authorization: Basic $(printf 'pu:pr0xy-s3cret' | base64)" proxy.log ||
  fail "proxy login"
grep -q "^GET http://127.0.0.1:$DROP/trigger.php" proxy.log || fail "trigger via proxy"
for secret in 'p@ss:w/rd' 'p%40ss' 'p%40ss%3Aw%2Frd' \
  "$(printf 'us@r:p@ss:w/rd' | base64)" pr0xy-s3cret \
  "$(printf 'pu:pr0xy-s3cret' | base64)"; do
  grep -rlF -- "$secret" out err run.log Testing/Temporary &&
    fail "secret $secret shown"
done

# A compressed result file travels as such, under its name plus ".gz".
printf '<Build/>\n' | gzip >"$TAGDIR/Build.xml.gz"
"$V" -T Submit >out 2>err || fail "gz: $(cat err)"
sum=$(md5sum <"$TAGDIR/Build.xml.gz" | cut -d' ' -f1)
grep -qF "PUT /submit.php?FileName=${PREFIX}Build.xml.gz&MD5=$sum" drop.log ||
  fail "gz upload: $(grep ^PUT drop.log)"
submit_log | grep -qx "0	Build.xml" || fail "the list keeps the name"
grep -q "xmlfile=${PREFIX}Build.xml.gz" drop.log || fail "trigger of the gz"
exit 0
