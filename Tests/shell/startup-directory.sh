# The four programs started in a removed directory that PWD still names:
# one error line and exit 1, while help and version still work.  Started
# in a directory whose path is longer than 2048 bytes: they work.
fail() { echo "FAIL: $*"; exit 1; }
msg="Current working directory cannot be established."

# in_gone PROGRAM ARG...: runs it in a removed directory; out, err and $rc.
in_gone() {
  mkdir "$WORK/gone" || exit 1
  (cd "$WORK/gone" && rmdir "$WORK/gone" &&
    PWD=$WORK/gone "$PLIMO_BIN/$@" >"$WORK/out" 2>"$WORK/err")
  rc=$?
}

for run in "plimo ." "vardo -N" "kesto -G TGZ" "tplimo ."; do
  prog=${run%% *}
  line=$msg
  [ $prog = kesto ] && line="Kesto Error: $msg"
  # shellcheck disable=SC2086
  in_gone $run
  [ $rc = 1 ] || fail "$run without a directory: exit $rc: $(cat err)"
  [ "$(cat err)" = "$line" ] || fail "$run without a directory: $(cat err)"
  [ -s out ] && fail "$run without a directory printed: $(cat out)"
  for help in --version --help; do
    in_gone $prog $help
    [ $rc = 0 ] || fail "$prog $help without a directory: exit $rc"
    head -n 1 out | grep -q "^$prog version " || fail "$prog $help: $(cat out)"
  done
  grep -qx "Usage" out || fail "$prog --help: no usage: $(cat out)"
done

# A path of more than 2048 bytes below the working directory.
long=$WORK
seg=$(printf '%0100d' 0)
while [ ${#long} -le 2100 ]; do long=$long/$seg; done
mkdir -p "$long" && cd "$long" || fail "cannot make the long directory"
for prog in plimo vardo kesto tplimo; do
  "$PLIMO_BIN/$prog" --version >"$WORK/out" 2>&1 ||
    fail "$prog --version in the long directory: $(cat "$WORK/out")"
done
printf 'file(WRITE here.txt "${PLIMO_CURRENT_SOURCE_DIR}")\n' >s.plimo
"$PLIMO_BIN/plimo" -P s.plimo >"$WORK/out" 2>&1 || fail "plimo -P: $(cat "$WORK/out")"
[ "$(cat here.txt)" = "$long" ] || fail "plimo -P saw another directory"
printf 'ADD_TEST(t /bin/true)\n' >VardoTestfile.plimo
"$PLIMO_BIN/vardo" >"$WORK/out" 2>&1 || fail "vardo: $(cat "$WORK/out")"
grep -q "^100% tests passed, 0 tests failed out of 1$" "$WORK/out" ||
  fail "vardo: $(cat "$WORK/out")"
printf 'message("config read")\n' >KestoConfig.plimo
"$PLIMO_BIN/kesto" -G TGZ >"$WORK/out" 2>&1
grep -qx "config read" "$WORK/out" || fail "kesto did not read its configuration: $(cat "$WORK/out")"
exit 0
