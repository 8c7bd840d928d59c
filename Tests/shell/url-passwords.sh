# A password in a URL reaches the transfer and never a person: file(DOWNLOAD)
# logs in with it, and neither its messages nor its LOG show it, in the URL
# or in the header that carries it; vardo's submission lines to a drop site
# that is down show it masked too.
. "$SRC/../lib/vardo-submit.sh"
P=$PLIMO_BIN/plimo
command -v python3 >/dev/null 2>&1 || { echo "SKIP: no python3"; exit 77; }
SECRET=s3cr3t-pw
HEADER=$(printf 'user:%s' "$SECRET" | base64)
# A port on which nothing listens.
CLOSED=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# shown FILE...: fails when the password shows, plain or in the header.
shown() {
  for s in "$SECRET" "$HEADER"; do
    grep -rlF -- "$s" "$@" && fail "the password shows"
  done
  return 0
}

echo payload >x.txt
start_stub site --details
cat >dl.plimo <<EOF
file(DOWNLOAD "http://user:$SECRET@127.0.0.1:$PORT/x.txt" \${PLIMO_CURRENT_BINARY_DIR}/got/x.txt LOG log STATUS st)
message("[\${st}] \${log}")
file(DOWNLOAD "http://user:$SECRET@127.0.0.1:$CLOSED/x.txt" \${PLIMO_CURRENT_BINARY_DIR}/got/y.txt LOG log STATUS st)
message("[\${st}] \${log}")
file(DOWNLOAD "http://user:$SECRET@127.0.0.1:$CLOSED/x.txt" \${PLIMO_CURRENT_BINARY_DIR}/got/y.txt LOG log)
EOF
"$P" -P dl.plimo >out 2>err && fail "the download from a closed port succeeded"
cmp -s x.txt got/x.txt || fail "the download: $(cat err)"
grep -qxF "HEADER Authorization: Basic $HEADER" site.log || fail "no login: $(cat site.log)"
grep -q '^\[0;"No error"\] ' err && grep -q '^Authorization: \*\*\*\*\*\*' err ||
  fail "the LOG: $(cat err)"
grep -q '^\[7;"Couldn.t connect to server"\] ' err || fail "the closed port: $(cat err)"
grep -q 'DOWNLOAD failed with status 7;' err || fail "the error: $(cat err)"
shown out err

# vardo: the drop site names the login in its URL.
stop_server "$PID"
dashboard <<EOF
DropMethod: http
DropSite: user:$SECRET@127.0.0.1:$CLOSED
DropLocation: /submit.php?project=P
EOF
"$V" -T Submit -VV -O run.log >out 2>err && fail "the submission to a closed port succeeded"
grep -qF "Drop site:http://user:******@127.0.0.1:$CLOSED/submit.php" out ||
  fail "drop site line: $(grep 'Drop site' out)"
shown out err run.log Testing/Temporary

# Passwords with the characters that end a URL elsewhere, in the drop site
# and as DropSitePassword: neither the drop-site line nor the upload lines
# show a byte of them.
tab=$(printf '\t')
for c in '"' / ' ' '#' '?' "$tab"; do
  dashboard <<EOF
DropMethod: http
DropSite: user:Qz1${c}Qz2@127.0.0.1:$CLOSED
DropLocation: /submit.php?project=P
EOF
  "$V" -T Submit -VV -O odd.log >out 2>err && fail "the submission with [$c] succeeded"
  grep -qF "Drop site:http://user:******@127.0.0.1:$CLOSED/submit.php?project=P" out &&
    grep -qF " to http://user:******@127.0.0.1:$CLOSED/submit.php?project=P&FileName=" out ||
    fail "[$c]: $(grep -e 'Drop site' -e 'Upload file' out)"
  grep -lF Qz -r out err odd.log Testing/Temporary && fail "the password with [$c] shows"
done
dashboard <<EOF
DropMethod: ftp
DropSite: 127.0.0.1:$CLOSED
DropLocation: /in
DropSiteUser: user
DropSitePassword: Qz1 Qz2#Qz3
EOF
"$V" -T Submit -VV -O odd.log >out 2>err && fail "the FTP submission succeeded"
grep -qxF "   Drop site: ftp://user:******@127.0.0.1:$CLOSED/in" out || fail "ftp: $(grep 'Drop site' out)"
grep -lF Qz -r out err odd.log Testing/Temporary && fail "the FTP password shows"
exit 0
