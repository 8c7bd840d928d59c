# HTTPS submission to a stub with a throw-away certificate: refused while
# the certificate is verified, accepted with verification turned off.
. "$SRC/../lib/vardo-submit.sh"

command -v openssl >/dev/null || { echo "openssl is not installed"; exit 77; }
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem \
  -days 1 -subj /CN=localhost >openssl.out 2>&1 || fail "$(cat openssl.out)"
start_stub drop --cert cert.pem --key key.pem --body ok
dashboard <<EOF2
DropMethod: https
DropSite: 127.0.0.1:$PORT
DropLocation: /submit.php
IsRindle: TRUE
EOF2

"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "an unverified certificate must fail the upload"
grep -q "^   Error message was: .*certificate" err || fail "$(cat err)"
grep -q "^   Problems when submitting via HTTP$" err || fail "$(cat err)"
grep -q '^PUT' drop.log && fail "the upload went through"

echo "CurlOptions: CURLOPT_SSL_VERIFYPEER_OFF;CURLOPT_SSL_VERIFYHOST_OFF" \
  >>VardoConfiguration.ini
"$V" -T Submit -VV >out 2>err || fail "verification off: $(cat err)"
grep -q "^  Set CURLOPT_SSL_VERIFYPEER to off$" out || fail "$(cat out)"
grep -q "^  Set CURLOPT_SSL_VERIFYHOST to off$" out || fail "$(cat out)"
grep -q "^PUT /submit.php?FileName=${PREFIX}Notes.xml&MD5=" drop.log ||
  fail "no upload: $(cat drop.log)"
grep -q "^   Submission successful$" out || fail "$(cat out)"
exit 0
