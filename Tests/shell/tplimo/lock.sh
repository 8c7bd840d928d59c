# While the form waits for its user, tplimo keeps no other plimo out of the
# build tree: a configure from a shell beside it runs at once.  After "c" it
# holds the tree until "g" has generated.
. "$SRC/../../lib/tplimo.sh"
tp_need
trap tp_stop EXIT
tp_tree
tp_start .
tp_wait 1 " DATA_DIR                         /tmp"
(cd "$WORK/build" && timeout 60 "$PLIMO_BIN/plimo" . >"$WORK/beside.log" 2>&1) ||
  fail "configure beside tplimo: $(cat "$WORK/beside.log")"
grep -q "Waiting for another plimo" "$WORK/beside.log" &&
  fail "the configure beside an idle tplimo waited: $(cat "$WORK/beside.log")"
tp_keys q
[ "$(tp_wait_exit)" = 0 ] || fail "tplimo: $(cat "$WORK/stderr")"
exit 0
