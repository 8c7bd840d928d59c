# FTP submission to a pyftpdlib drop site: a password holding "@", ":" and
# "/" logs in and never shows, the files land under their remote names,
# and a stopped server fails the step.
. "$SRC/../lib/vardo-submit.sh"

PY=
for p in python3 /usr/bin/python3; do
  if "$p" -c "import pyftpdlib" 2>/dev/null; then
    PY=$p
    break
  fi
done
[ -n "$PY" ] || { echo "pyftpdlib is not installed"; exit 77; }

mkdir -p ftproot/drop
"$PY" "$HELPERS/ftp-stub.py" --root "$WORK/ftproot" --user 'us@r' \
  --password 'p@ss:w/rd' --port-file "$WORK/ftp.port" &
FTP=$!
SERVERS=$FTP
wait_port ftp.port
dashboard <<EOF2
DropMethod: ftp
DropSite: 127.0.0.1:$PORT
DropLocation: /drop
DropSiteUser: us@r
DropSitePassword: p@ss:w/rd
IsRindle: TRUE
EOF2
: >"$TAGDIR/Test.xml"

"$V" -T Submit --debug -VV >out 2>err || fail "ftp: $? $(cat err)"
grep -q "   Drop site: ftp://" out || fail "$(cat out)"
grep -q "us@r:\*\*\*\*\*\*@127.0.0.1:$PORT/drop$" out || fail "site line"
cmp "$TAGDIR/Notes.xml" "ftproot/drop/${PREFIX}Notes.xml" ||
  fail "Notes.xml not uploaded: $(ls ftproot/drop)"
[ -f "ftproot/drop/${PREFIX}Test.xml" ] || fail "empty file not uploaded"
[ -s "ftproot/drop/${PREFIX}Test.xml" ] && fail "empty file has content"
submit_log | grep -qF "	Upload file: $TAGDIR/Notes.xml to ftp://us@r:******@127.0.0.1:$PORT/drop/${PREFIX}Notes.xml" ||
  fail "upload line: $(submit_log)"
grep -q "PASS \*\*\*\*\*\*" out || fail "PASS not shown masked"
grep -q "   Submission successful" out || fail "$(cat out)"
grep -rlF -e 'p@ss' -e 'p%40ss' out err Testing/Temporary && fail "password shown"

# The server is gone: the first upload fails and the step with it.
stop_server "$FTP"
"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "stopped server"
grep -q "^   Error when uploading file: $TAGDIR/Notes.xml$" err || fail "$(cat err)"
grep -q "^   Problems when submitting via FTP$" err || fail "$(cat err)"
grep -q "Test.xml" err && fail "went on after the failure"
submit_log | grep -q "^   Curl output was: $" || fail "$(submit_log)"
exit 0
