# Blocks may nest 500 deep in one file, of any kinds; a block deeper than
# that stops the file before any call runs, with an error naming the depth
# and the block's file and line.
P=$PLIMO_BIN/plimo
fail() { echo "FAIL: $*"; exit 1; }

# deep FILE N: N blocks, if and foreach in turn, around one call.
deep() {
  awk -v n="$2" 'BEGIN {
    for (i = 1; i <= n; i++) print (i % 2 ? "if(1)" : "foreach(x" i " v)")
    print "set(inner reached)"
    for (i = n; i >= 1; i--) print (i % 2 ? "endif()" : "endforeach()")
    print "message(\"inner ${inner}\")"
  }' >"$1"
}

deep ok.plimo 500
"$P" -P ok.plimo >out 2>err || fail "500 levels: $(cat err)"
[ "$(cat err)" = "inner reached" ] || fail "500 levels: $(cat err)"

deep over.plimo 501
"$P" -P over.plimo >out 2>err && fail "501 levels ran"
cat >want <<WANT
Plimo Error: Error in plimo code at
$WORK/over.plimo:501:
Blocks nest too deeply: this if() would open level 501, and at most 500 levels may be nested.
Plimo Error: Error processing file:over.plimo
WANT
diff want err || fail "501 levels"
[ -s out ] && fail "501 levels printed: $(cat out)"

# Far deeper: the same error at once, not one about calls that nest.
deep far.plimo 20000
"$P" -P far.plimo >out 2>err && fail "20000 levels ran"
grep -q "^$WORK/far.plimo:501:\$" err || fail "20000 levels: $(cat err)"
exit 0
