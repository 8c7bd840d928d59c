# Submission by copy into a drop directory and by scp through a recording
# scp program; the drop methods the step does not have.
. "$SRC/../lib/vardo-submit.sh"

mkdir drop
dashboard <<EOF2
DropMethod: cp
DropLocation: $WORK/drop
EOF2
echo test >"$TAGDIR/Test.xml"
"$V" -T Submit -VV >out 2>err || fail "cp: $? $(cat err)"
cmp "$TAGDIR/Test.xml" "drop/${PREFIX}Test.xml" || fail "Test.xml: $(ls drop)"
cmp "$TAGDIR/Notes.xml" "drop/${PREFIX}Notes.xml" || fail "Notes.xml"
[ -f "drop/${PREFIX}DONE" ] || fail "no marker"
grep -q "^   Copy file: Testing/$TAG/Test.xml to $WORK/drop/${PREFIX}Test.xml$" out ||
  fail "$(cat out)"

# A result file that lies on disk compressed is copied so, named ".gz".
rm "$TAGDIR/Test.xml" "drop/${PREFIX}Test.xml"
echo test | gzip >"$TAGDIR/Test.xml.gz"
"$V" -T Submit >out 2>err || fail "cp gz: $? $(cat err)"
cmp "$TAGDIR/Test.xml.gz" "drop/${PREFIX}Test.xml.gz" || fail "gz: $(ls drop)"
[ -f "drop/${PREFIX}Test.xml" ] && fail "copied under the plain name"
rm "$TAGDIR/Test.xml.gz"
echo test >"$TAGDIR/Test.xml"

# A drop location below a file: no copy can be made, and the step fails.
echo "a file" >blocker
configure <<EOF2
DropMethod: cp
DropLocation: $WORK/blocker/drop
EOF2
"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "failing copy"
grep -q "^   Problems when submitting via CP$" err || fail "$(cat err)"
grep -qx "   Problems when submitting via cp" Testing/Temporary/LastSubmit_"$TAG".log ||
  fail "submit log"

# One copy fails: the other file is still copied, the marker is not
# written.
rm -r drop
mkdir drop
configure <<EOF2
DropMethod: cp
DropLocation: $WORK/drop
EOF2
# A copy goes into a directory in its way, where one of the same name waits.
mkdir -p "drop/${PREFIX}Notes.xml/Notes.xml"
"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "a copy that cannot be written must fail"
[ -f "drop/${PREFIX}Test.xml" ] || fail "the other file was not copied"
[ -f "drop/${PREFIX}DONE" ] && fail "marker after a failed copy"

rm "$TAGDIR/Test.xml"

# scp: one run per file, with the plain local path and the configured
# remote path; a failing run does not stop the next.
cat >scp <<'EOF2'
#!/bin/sh
n=$(cat "$0.count" 2>/dev/null || echo 0)
echo $((n + 1)) >"$0.count"
echo "run $n: $*" >>"$0.log"
echo "copying $1"
[ "$n" = "$(cat "$0.fail" 2>/dev/null)" ] && exit 1
exit 0
EOF2
chmod +x scp
echo test >"$TAGDIR/Test.xml"
configure <<EOF2
DropMethod: scp
DropSite: dash.example
DropLocation: /srv/drop dir
DropSiteUser: up
ScpCommand: $WORK/scp
EOF2
"$V" -T Submit -VV >out 2>err || fail "scp: $? $(cat err)"
cat >expected <<EOF2
run 0: Testing/$TAG/Notes.xml up@dash.example:/srv/drop dir/${PREFIX}Notes.xml
run 1: Testing/$TAG/Test.xml up@dash.example:/srv/drop dir/${PREFIX}Test.xml
EOF2
diff expected scp.log || fail "scp runs"
grep -qxF "Execute \"$WORK/scp\" \"Testing/$TAG/Notes.xml\" \"up@dash.example:/srv/drop dir/${PREFIX}Notes.xml\"" out ||
  fail "execute line: $(cat out)"
grep -q "^copying Testing/$TAG/Test.xml$" out || fail "scp output"
rm scp.log scp.count
echo 0 >scp.fail
"$V" -T Submit -VV >out 2>err
[ $? = 64 ] || fail "failing scp"
[ "$(wc -l <scp.log)" = 2 ] || fail "the second file was not sent"
grep -q "^	SCP returned: 1$" out || fail "$(cat out)"
grep -q "^   Problems when submitting via SCP$" err || fail "$(cat err)"
sed -i "s|^ScpCommand:.*|ScpCommand: $WORK/no-such-scp|" VardoConfiguration.ini
"$V" -T Submit >out 2>err
[ $? = 64 ] || fail "missing scp"
[ "$(grep -c "^	Error executing SCP: " err)" = 2 ] || fail "$(cat err)"

# Methods the step does not have.
for m in FTP xmlrpc; do
  configure <<EOF2
DropMethod: $m
EOF2
  "$V" -T Submit >out 2>err
  [ $? = 64 ] || fail "method $m"
done
grep -q '^   Submission method "xmlrpc" not compiled into Vardo!$' err ||
  fail "$(cat err)"
configure <<EOF2
DropMethod: FTP
EOF2
"$V" -T Submit >out 2>err
grep -q '^   Unknown submission method: "FTP"$' err || fail "$(cat err)"
exit 0
